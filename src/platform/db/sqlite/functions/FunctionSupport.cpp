#include "FunctionSupport.h"
#include "platform/db/oracle/DateNames.h"
#include "platform/db/oracle/NumberFormat.h"
#include "platform/db/oracle/OracleDate.h"
#include "OracleFunctions.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "platform/db/sqlite/server/SqliteValues.h"
#include <cmath>

namespace db::sqlite {

QString rawText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

QChar decimalOf(const ServerSession& s)
{
    return s.numericCharacters.isEmpty() ? QLatin1Char('.') : s.numericCharacters.at(0);
}

QChar groupOf(const ServerSession& s)
{
    return s.numericCharacters.size() < 2 ? QLatin1Char(',') : s.numericCharacters.at(1);
}

QString textOf(sqlite3_value* v, const ServerSession& s)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return oracleNumberText(sqlite3_value_double(v), decimalOf(s));
    case SQLITE_NULL:
        return {};
    default:
        return rawText(v);
    }
}

double numberOf(sqlite3_value* v, const ServerSession& s)
{
    if (isNumeric(v))
        return sqlite3_value_double(v);
    return parseNumberText(rawText(v), decimalOf(s));
}

bool exactNumberOf(sqlite3_value* v, const ServerSession& s, Decimal& exact, double& value)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        exact = {i, 0};
        value = double(i);
        return true;
    }
    value = numberOf(v, s);
    return exactDecimal(value, exact);
}

double wholeOf(sqlite3_value* v, const ServerSession& s)
{
    return std::trunc(numberOf(v, s));
}

const DateLanguage& languageOf(const ServerSession& s)
{
    const DateLanguage* language = findDateLanguage(s.dateLanguage);
    if (!language)
        throw DbError(QStringLiteral("ORA-12705: Cannot access NLS data files or invalid environment specified"));
    return *language;
}

QDateTime dateOf(sqlite3_value* v, const ServerSession& s)
{
    if (isNumeric(v))
        return fromDayCount(sqlite3_value_double(v));
    QString error;
    const QDateTime dt = parseDate(rawText(v), s.dateFormat, languageOf(s), &error);
    if (!dt.isValid())
        throw DbError(error);
    return dt;
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    setResult(ctx, QVariant(text));
}

void resultNumber(sqlite3_context* ctx, double d)
{
    if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

void resultDecimal(sqlite3_context* ctx, const Decimal& d)
{
    int64_t whole = 0;
    if (wholeInteger(d, whole))
        sqlite3_result_int64(ctx, whole);
    else
        sqlite3_result_double(ctx, nearestDouble(d));
}

void resultDate(sqlite3_context* ctx, const QDateTime& dt)
{
    if (dt.isValid())
        sqlite3_result_double(ctx, toDayCount(dt));
    else
        sqlite3_result_null(ctx);
}

void addFunction(sqlite3* db, const char* name, int argc, int flags, ServerSession* s,
                 void (*fn)(sqlite3_context*, int, Args))
{
    sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | flags, s, fn, nullptr, nullptr, nullptr);
}

} // namespace db::sqlite
