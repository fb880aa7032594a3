#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// A prepared SQLite statement for bulk work; positional binds start at 1. Throws db::DbError.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, static_cast<qint64>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, const QString& value);   // a null QString binds null
    Statement& bind(int index, const QByteArray& value); // a blob; a null array binds null
    Statement& bindNull(int index);
    Statement& bind(int index, const QVariant& value);  // by the variant's type

    // Runs a statement without rows and makes it ready for the next binds.
    void run();
    // Steps to the next row; false at the end.
    bool step();
    void reset();
    QVariant column(int index) const;
    int columnCount() const;

private:
    void check(int rc) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A private SQLite connection over a database folder, each schema attached from
// "<folder>/<schema>.db" under its own name, as the embedded driver lays them out.
// Used to create, fill and inspect a database without the Oracle front end.
class DirectDatabase {
public:
    // Creates the folder and the schema files when missing.
    explicit DirectDatabase(const QString& folder, const QStringList& schemas);
    ~DirectDatabase();
    DirectDatabase(const DirectDatabase&) = delete;
    DirectDatabase& operator=(const DirectDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& folder() const { return folder_; }

    void exec(const QString& sql);
    // Runs each statement in order.
    void execScript(const QStringList& statements);
    QVariant scalar(const QString& sql);

    void begin();
    void commit();
    void rollback() noexcept;
    // Faster writes for a fresh database that is thrown away when the load fails.
    void setBulkLoad(bool on);

private:
    QString folder_;
    QStringList schemas_;
    sqlite3* db_ = nullptr;
};

} // namespace server
