#include "FunctionSupport.h"
#include "platform/db/oracle/DateNames.h"
#include "platform/db/oracle/NumberFormat.h"
#include "platform/db/oracle/OracleDate.h"
#include "OracleFunctions.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "platform/db/sqlite/server/SqliteValues.h"
#include <cmath>
#include <cstring>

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

namespace {

// A mark, the scale, the units' 16 bytes.
constexpr char kQuotientMark = 'Q';
constexpr int kQuotientBytes = 2 + int(sizeof(WideInt));

} // namespace

void resultQuotient(sqlite3_context* ctx, const Decimal& d)
{
    unsigned char bytes[kQuotientBytes];
    bytes[0] = static_cast<unsigned char>(kQuotientMark);
    bytes[1] = static_cast<unsigned char>(d.scale);
    std::memcpy(bytes + 2, &d.units, sizeof(WideInt));
    sqlite3_result_blob(ctx, bytes, kQuotientBytes, SQLITE_TRANSIENT);
}

bool quotientOf(sqlite3_value* v, Decimal& out)
{
    if (sqlite3_value_type(v) != SQLITE_BLOB || sqlite3_value_bytes(v) != kQuotientBytes)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(v));
    if (bytes[0] != static_cast<unsigned char>(kQuotientMark))
        return false;
    out.scale = bytes[1];
    std::memcpy(&out.units, bytes + 2, sizeof(WideInt));
    return true;
}

double numberOf(sqlite3_value* v, const ServerSession& s)
{
    if (isNumeric(v))
        return sqlite3_value_double(v);
    Decimal quotient;
    if (quotientOf(v, quotient))
        return nearestDouble(quotient);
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
    if (quotientOf(v, exact)) {
        value = nearestDouble(exact);
        return true;
    }
    value = numberOf(v, s);
    return exactDecimal(value, exact);
}

int compareNumbers(sqlite3_value* a, sqlite3_value* b, const ServerSession& s)
{
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
        const sqlite3_int64 x = sqlite3_value_int64(a);
        const sqlite3_int64 y = sqlite3_value_int64(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    Decimal da;
    Decimal db;
    double x = 0;
    double y = 0;
    int order = 0;
    const bool exactA = exactNumberOf(a, s, da, x);
    const bool exactB = exactNumberOf(b, s, db, y);
    if (exactA && exactB && compareDecimals(da, db, order))
        return order;
    return x < y ? -1 : x > y ? 1 : 0;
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

void resultOperand(sqlite3_context* ctx, const Decimal& d)
{
    constexpr WideInt kFifteenDigits = 1000000000000000;   // a double holds any 15 of them
    int64_t whole = 0;
    if (wholeInteger(d, whole) || (d.units < kFifteenDigits && d.units > -kFifteenDigits && d.scale <= 22))
        resultDecimal(ctx, d);
    else
        resultQuotient(ctx, d);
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
