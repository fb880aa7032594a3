#pragma once
#include "RowStore.h"
#include "Types.h"
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

// A statement opened for rows; rows are pulled one by one on demand.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const std::vector<FieldDef>& fields() const = 0;
    // Appends up to `count` rows to `rows` (made for fields().size() values) and returns how many;
    // fewer only at the end. Throws DbError, keeping the rows appended before the failing one.
    virtual int fetch(RowStore& rows, int count) = 0;
};

// One open connection of a driver.
class Connection {
public:
    virtual ~Connection() = default;
    // `binds` holds one value per distinct parameter name of `sql` (names lower-case).
    virtual std::unique_ptr<Cursor> open(const QString& sql, const std::vector<BindValue>& binds) = 0;
    virtual void execute(const QString& sql, const std::vector<BindValue>& binds) = 0;
    // The user name the connection logged in with.
    virtual QString userName() const = 0;
};

// Log-in parameters are the database's name=value lines.
class Driver {
public:
    virtual ~Driver() = default;
    virtual std::unique_ptr<Connection> connect(const QStringList& params) = 0;
};

using DriverFactory = std::function<std::unique_ptr<Driver>()>;

} // namespace db
