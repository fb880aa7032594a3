#pragma once
// db/ core: the interface every caller uses (Session, Database, Query, RowStore, errors, binds).
// May include: Qt Core and the standard library; none of the engine's layers (the session alone starts the drivers).
#include "Driver.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {

class Query;

// A named database object: its parameter list, its driver, and either a connection of its own
// (logged in from the parameters on first use) or an adopted handle of the default session.
class Database {
public:
    explicit Database(const QString& databaseName, const QString& driverName = QStringLiteral("ORACLE"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The registered database whose name matches without regard to case, or nullptr.
    static Database* find(const QString& databaseName);

    const QString& databaseName() const { return name_; }
    const QString& driverName() const { return driver_; }
    void setDriverName(const QString& name);

    // name=value lines; a read takes the first line with the name (case-insensitive).
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);   // refused while a handle is held
    QString param(const QString& name) const;   // empty when absent
    bool hasParam(const QString& name) const;

    // Runs after the database's own log-in, never after adoption.
    std::function<void(Database&)> afterConnect;

    bool connected() const { return conn_ != nullptr; }
    bool holdsAdoptedHandle() const { return adopted_; }
    int handle() const { return handle_; }

    // Logs in from the parameters (if not connected) and runs afterConnect.
    void open();
    // Closes every open dataset, then the database; an adopted handle is released, never closed.
    void close();
    void adopt(int handle);
    void release();
    void closeDatasets();

    // The live connection, logging in first when needed.
    Connection& connection();

private:
    friend class Query;
    void attach(Query* q);
    void detach(Query* q);

    QString name_;
    QString driver_;
    QStringList params_;
    Connection* conn_ = nullptr;
    int handle_ = 0;
    bool adopted_ = false;
    std::vector<Query*> queries_;
};

} // namespace db
