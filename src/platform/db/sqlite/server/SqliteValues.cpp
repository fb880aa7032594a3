#include "SqliteValues.h"
#include "platform/db/DbError.h"
#include "platform/db/CivilTime.h"
#include "platform/db/oracle/OracleDate.h"
#include "SqliteErrors.h"
#include <QDateTime>
#include <sqlite3.h>

namespace db::sqlite {

void StatementDeleter::operator()(sqlite3_stmt* stmt) const noexcept
{
    sqlite3_finalize(stmt);
}

StatementPtr prepareStatement(sqlite3* db, std::string_view sql, bool sensitive)
{
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &raw, &tail);
    StatementPtr stmt(raw);
    if (rc != SQLITE_OK)
        throwLastError(db, sql, sensitive);
    if (!stmt)
        throw DbError(QStringLiteral("ORA-00900: invalid SQL statement"));
    const std::string_view rest(tail, size_t(sql.data() + sql.size() - tail));
    if (!rest.empty()) {
        sqlite3_stmt* next = nullptr;
        const int nextRc = sqlite3_prepare_v2(db, rest.data(), int(rest.size()), &next, nullptr);
        const StatementPtr second(next);
        if (nextRc != SQLITE_OK || second)
            throw DbError(QStringLiteral("ORA-00911: invalid character"));
    }
    return stmt;
}

void runStatement(sqlite3* db, sqlite3_stmt* stmt, std::string_view sql, bool sensitive)
{
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throwLastError(db, sql, sensitive);
}

namespace {

// How a QVariant becomes an SQLite value, the same for a bound parameter and a function's
// result: `Target` supplies null, integer, real, blob and text for either.
template <class Target>
void putVariant(const Target& to, const QVariant& value)
{
    if (value.isNull()) {
        to.null();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        to.integer(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        to.real(value.toDouble());
        return;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            to.real(toDayCount(value.toDateTime()));
        else
            to.null();
        return;
    case QMetaType::QDate:
        to.real(toDayCount(civilDateTime(value.toDate())));
        return;
    case QMetaType::QByteArray:
        to.blob(value.toByteArray());
        return;
    default: {
        const QByteArray text = value.toString().toUtf8();
        if (text.isEmpty())
            to.null();
        else
            to.text(text);
        return;
    }
    }
}

struct BindTarget {
    sqlite3_stmt* stmt;
    int index;
    void null() const { sqlite3_bind_null(stmt, index); }
    void integer(sqlite3_int64 v) const { sqlite3_bind_int64(stmt, index, v); }
    void real(double v) const { sqlite3_bind_double(stmt, index, v); }
    void blob(const QByteArray& b) const
    {
        sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    void text(const QByteArray& t) const
    {
        sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
};

struct ResultTarget {
    sqlite3_context* ctx;
    void null() const { sqlite3_result_null(ctx); }
    void integer(sqlite3_int64 v) const { sqlite3_result_int64(ctx, v); }
    void real(double v) const { sqlite3_result_double(ctx, v); }
    void blob(const QByteArray& b) const
    {
        sqlite3_result_blob64(ctx, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    void text(const QByteArray& t) const
    {
        sqlite3_result_text64(ctx, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
};

} // namespace

void bindVariant(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    putVariant(BindTarget{stmt, index}, value);
}

QVariant columnVariant(sqlite3_stmt* stmt, int column)
{
    return valueVariant(sqlite3_column_value(stmt, column));
}

QVariant valueVariant(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                          sqlite3_value_bytes(value)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)));
    default:
        return {};
    }
}

void setResult(sqlite3_context* ctx, const QVariant& value)
{
    putVariant(ResultTarget{ctx}, value);
}

} // namespace db::sqlite
