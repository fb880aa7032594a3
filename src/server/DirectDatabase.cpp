#include "DirectDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/server/SqliteErrors.h"
#include <QDir>
#include <sqlite3.h>

namespace server {

namespace {
// The engine's fault in the server's words: a full disk is ORA-01114, never SQLite's text.
QString serverWords(sqlite3* db)
{
    return db::sqlite::oracleMessage(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db), {}, false);
}

[[noreturn]] void fail(sqlite3* db, const QString& what)
{
    throw db::DbError(QStringLiteral("%1: %2").arg(what, serverWords(db)));
}
} // namespace

Statement::Statement(sqlite3* db, const QString& sql) : db_(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
        fail(db_, QStringLiteral("Cannot prepare \"%1\"").arg(sql.left(80)));
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(db_, QStringLiteral("Cannot bind"));
}

Statement& Statement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, const QString& value)
{
    if (value.isNull())
        return bindNull(index);
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& value)
{
    if (value.isNull())
        return bindNull(index);
    check(sqlite3_bind_blob(stmt_, index, value.constData(), int(value.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(stmt_, index));
    return *this;
}

Statement& Statement::bind(int index, const QVariant& value)
{
    if (value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray:
        return bind(index, value.toByteArray());
    default:
        return bind(index, value.toString());
    }
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString sql = QString::fromUtf8(sqlite3_sql(stmt_)).left(80);
    sqlite3_reset(stmt_);
    fail(db_, QStringLiteral("Statement \"%1\" failed").arg(sql));
}

void Statement::run()
{
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QVariant Statement::column(int index) const
{
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, index));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index)),
                                          sqlite3_column_bytes(stmt_, index)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, index)),
                                   sqlite3_column_bytes(stmt_, index)));
    default:
        return {};
    }
}

DirectDatabase::DirectDatabase(const QString& folder, const QStringList& schemas)
    : folder_(folder), schemas_(schemas)
{
    if (!QDir().mkpath(folder))
        throw db::DbError(QStringLiteral("Cannot create the database folder %1").arg(folder));
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        throw db::DbError(QStringLiteral("Cannot open SQLite"));
    }
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 16);
    try {
        for (const QString& schema : schemas_) {
            Statement attach(db_, QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(schema));
            attach.bind(1, QDir(folder).filePath(schema + QStringLiteral(".db"))).run();
        }
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

DirectDatabase::~DirectDatabase()
{
    sqlite3_close_v2(db_);
}

void DirectDatabase::exec(const QString& sql)
{
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db_, QStringLiteral("Statement \"%1\" failed").arg(sql.simplified().left(80)));
}

void DirectDatabase::execScript(const QStringList& statements)
{
    for (const QString& s : statements)
        exec(s);
}

QVariant DirectDatabase::scalar(const QString& sql)
{
    Statement s(db_, sql);
    return s.step() ? s.column(0) : QVariant();
}

void DirectDatabase::begin()
{
    exec(QStringLiteral("BEGIN"));
}

void DirectDatabase::commit()
{
    exec(QStringLiteral("COMMIT"));
}

void DirectDatabase::rollback() noexcept
{
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void DirectDatabase::setBulkLoad(bool on)
{
    for (const QString& schema : schemas_) {
        exec(QStringLiteral("PRAGMA \"%1\".synchronous = %2").arg(schema, on ? QStringLiteral("OFF")
                                                                              : QStringLiteral("FULL")));
        exec(QStringLiteral("PRAGMA \"%1\".journal_mode = %2").arg(schema, on ? QStringLiteral("MEMORY")
                                                                               : QStringLiteral("DELETE")));
        // A large page cache keeps a load of a million rows from spilling to disk mid-way.
        exec(QStringLiteral("PRAGMA \"%1\".cache_size = %2").arg(schema, on ? QStringLiteral("-262144")
                                                                             : QStringLiteral("-2000")));
    }
}

} // namespace server
