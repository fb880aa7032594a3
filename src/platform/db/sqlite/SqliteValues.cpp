#include "SqliteValues.h"
#include "../DbError.h"
#include "OracleDate.h"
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

void bindVariant(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            sqlite3_bind_double(stmt, index, toDayCount(value.toDateTime()));
        else
            sqlite3_bind_null(stmt, index);
        return;
    case QMetaType::QDate:
        sqlite3_bind_double(stmt, index, toDayCount(value.toDate().startOfDay()));
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        if (text.isEmpty())
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
        return;
    }
    }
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
    if (value.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_result_int64(ctx, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, value.toDouble());
        return;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            sqlite3_result_double(ctx, toDayCount(value.toDateTime()));
        else
            sqlite3_result_null(ctx);
        return;
    case QMetaType::QDate:
        sqlite3_result_double(ctx, toDayCount(value.toDate().startOfDay()));
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_result_blob64(ctx, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        if (text.isEmpty())
            sqlite3_result_null(ctx);
        else
            sqlite3_result_text64(ctx, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    }
}

} // namespace db::sqlite
