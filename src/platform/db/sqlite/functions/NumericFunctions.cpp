// Oracle's arithmetic on NUMBER: + - * and division, MOD, REMAINDER, ROUND and TRUNC, decimal as Oracle counts.
#include "platform/db/oracle/DateArithmetic.h"
#include "Catalogue.h"
#include "FunctionSupport.h"
#include "Shortcuts.h"
#include "platform/db/oracle/NumberFormat.h"
#include "platform/db/oracle/OracleNumber.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include <algorithm>
#include <cmath>

namespace db::sqlite {

namespace {

// ORA_ADD(a, b, ...) and ORA_MUL(a, b, ...): a chain of + or of *, a subtracted term as
// ORA_NEG(b), decimal as NUMBER computes (see ExactDecimal.h for the rule and its limit); a
// quotient term (ORA_QUOT) brings NUMBER's 38 digits. Integers stay integers while 64 bits
// hold them.
enum class Operation { Add, Multiply };

template <Operation Op>
bool integerStep(sqlite3_int64 a, sqlite3_int64 b, sqlite3_int64& out)
{
    return Op == Operation::Add ? !__builtin_add_overflow(a, b, &out) : !__builtin_mul_overflow(a, b, &out);
}

template <Operation Op>
bool decimalStep(const Decimal& a, const Decimal& b, Decimal& out)
{
    return Op == Operation::Add ? addDecimals(a, b, out) : multiplyDecimals(a, b, out);
}

template <Operation Op, bool Operand>
void chain(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    // 64-bit integers while every term is one and they hold the result.
    int next = 0;
    sqlite3_int64 whole = 0;
    if (shortcuts().integerArithmetic && sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        whole = sqlite3_value_int64(argv[0]);
        for (next = 1; next < argc && sqlite3_value_type(argv[next]) == SQLITE_INTEGER; ++next) {
            sqlite3_int64 step = 0;
            if (!integerStep<Op>(whole, sqlite3_value_int64(argv[next]), step))
                break;
            whole = step;
        }
        if (next == argc) {
            sqlite3_result_int64(ctx, whole);
            return;
        }
    }
    const ServerSession& s = session(ctx);
    Decimal exact{whole, 0};
    double approximate = double(whole);
    bool isExact = true;
    if (next == 0)
        isExact = exactNumberOf(argv[next++], s, exact, approximate);
    for (; next < argc; ++next) {
        Decimal term;
        double value = 0;
        const bool termExact = exactNumberOf(argv[next], s, term, value);
        if (isExact && termExact && decimalStep<Op>(exact, term, exact))
            continue;
        if (isExact)
            approximate = nearestDouble(exact);
        isExact = false;
        approximate = Op == Operation::Add ? approximate + value : approximate * value;
    }
    if (isExact) {
        exact = toNumberPrecision(exact);
        if (Operand)
            resultOperand(ctx, exact);
        else
            resultDecimal(ctx, exact);
        return;
    }
    if (!std::isfinite(approximate))
        throw DbError(QStringLiteral("ORA-01426: numeric overflow"));
    resultNumber(ctx, approximate);
}

// ORA_CMP(a, b): -1, 0 or 1, a comparison of numbers where one holds a quotient's 38 digits.
void compare(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    sqlite3_result_int(ctx, compareNumbers(argv[0], argv[1], session(ctx)));
}

// ORA_NEG: a subtracted term, read as Oracle reads a number.
void negate(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    Decimal quotient;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) != INT64_MIN)
        sqlite3_result_int64(ctx, -sqlite3_value_int64(argv[0]));
    else if (quotientOf(argv[0], quotient))
        resultQuotient(ctx, {-quotient.units, quotient.scale});   // read by the chain it is a term of
    else
        resultNumber(ctx, -numberOf(argv[0], session(ctx)));
}

// ORA_DIV: Oracle's a / b, never SQLite's integer division; the double nearest the exact quotient.
// ORA_QUOT (Operand): the quotient to 38 significant digits, for the arithmetic function that
// takes it as an operand (see resultQuotient).
template <bool Operand>
void divide(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    Decimal a;
    Decimal b;
    double x = 0;
    double y = 0;
    const bool exactA = exactNumberOf(argv[0], s, a, x);
    const bool exactB = exactNumberOf(argv[1], s, b, y);
    if (y == 0)
        throw DbError(QStringLiteral("ORA-01476: divisor is equal to zero"));
    // A whole quotient of integers stays an exact integer, past what a double holds.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
        const sqlite3_int64 d = sqlite3_value_int64(argv[1]);
        if (!(n == INT64_MIN && d == -1) && n % d == 0) {
            sqlite3_result_int64(ctx, n / d);
            return;
        }
    }
    Decimal digits;
    if (Operand && exactA && exactB && quotientDecimal(a, b, digits)) {
        resultOperand(ctx, digits);
        return;
    }
    double quotient = 0;
    if (!exactA || !exactB || !divideDecimals(a, b, quotient))
        quotient = x / y;
    resultNumber(ctx, quotient);
}

// MOD and REMAINDER on the operands' decimals; doubles only for what 128 bits cannot align.
template <bool Remainder>
void modulo(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER && !Remainder) {
        const sqlite3_int64 m = sqlite3_value_int64(argv[0]);
        const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
        sqlite3_result_int64(ctx, n == 0 ? m : n == -1 ? 0 : m % n);
        return;
    }
    Decimal m;
    Decimal n;
    double x = 0;
    double y = 0;
    const bool exactM = exactNumberOf(argv[0], s, m, x);
    const bool exact = exactNumberOf(argv[1], s, n, y) && exactM;
    if (y == 0) {
        if (Remainder)
            throw DbError(QStringLiteral("ORA-01476: divisor is equal to zero"));
        if (isNumeric(argv[0]))
            sqlite3_result_value(ctx, argv[0]);   // MOD(m, 0) is m
        else
            resultNumber(ctx, x);
        return;
    }
    Decimal result;
    if (exact && (Remainder ? remainderDecimals(m, n, result) : modDecimals(m, n, result)))
        resultDecimal(ctx, result);
    else
        resultNumber(ctx, Remainder ? oracleRemainder(x, y) : oracleMod(x, y));
}

// ORA_NUMBER_CAST(n, p, s): CAST(n AS NUMBER(p, s)), rounded to the scale and refused when more
// than p - s digits stand before the point.
void numberCast(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    const double precision = wholeOf(argv[1], s);
    const double scale = wholeOf(argv[2], s);
    // A whole number needs no rounding to a scale of 0 or more, and keeps every one of its digits
    // (a double would round ids beyond 2^53).
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && scale >= 0) {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        const unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        int digits = 0;
        for (unsigned long long m = magnitude; m != 0; m /= 10)
            ++digits;
        if (digits > precision - scale)
            throw DbError(QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
        sqlite3_result_int64(ctx, v);
        return;
    }
    Decimal exact;
    double value = 0;
    Decimal rounded;
    if (exactNumberOf(argv[0], s, exact, value) && roundDecimal(exact, int(scale), false, rounded)) {
        // At most precision - scale digits before the point: |units| < 10^precision at the scale.
        const int digits = int(precision - scale);
        Decimal limit{1, digits < 0 ? -digits : 0};
        for (int i = 0; i < digits && i < 38; ++i)
            limit.units *= 10;
        int order = 0;
        if (digits < 38 && compareDecimals({rounded.units < 0 ? -rounded.units : rounded.units, rounded.scale}, limit, order)
            && order >= 0)
            throw DbError(QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
        resultDecimal(ctx, rounded);
        return;
    }
    const double n = oracleRound(value, int(scale));
    if (std::fabs(n) >= std::pow(10.0, precision - scale))
        throw DbError(QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
    resultNumber(ctx, n);
}

// A date unit where a number of places belongs: ROUND(date, 'MM') from a front end that
// does not tell dates from numbers.
bool isDateUnit(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    try {
        parseNumberText(rawText(v), QLatin1Char('.'));
        return false;
    } catch (const DbError&) {
        return true;
    }
}

// ROUND(n[, places]) half away from zero, TRUNC(n[, places]) toward zero.
template <bool Truncate>
void roundNumber(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    if (argc > 1 && isDateUnit(argv[1])) {
        const QDateTime dt = dateOf(argv[0], s);
        resultDate(ctx, Truncate ? truncateDate(dt, rawText(argv[1])) : roundDate(dt, rawText(argv[1])));
        return;
    }
    const double places = argc > 1 ? std::clamp(wholeOf(argv[1], s), -400.0, 400.0) : 0.0;
    // A whole number to places at or right of the point is itself, every digit kept.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && places >= 0) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    Decimal exact;
    double n = 0;
    Decimal rounded;
    if (exactNumberOf(argv[0], s, exact, n) && roundDecimal(exact, int(places), Truncate, rounded))
        resultDecimal(ctx, rounded);
    else
        resultNumber(ctx, Truncate ? oracleTrunc(n, int(places)) : oracleRound(n, int(places)));
}

// ORA_ROWNUM_LIMIT(n, strict): how many rows `ROWNUM <= n` (strict: `ROWNUM < n`) lets through,
// as a LIMIT takes it: never negative (a negative LIMIT is none at all), none for a null bound,
// a fraction cut as the comparison with whole row numbers cuts it.
void rownumLimit(sqlite3_context* ctx, int, Args argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    const double n = numberOf(argv[0], session(ctx));
    const double rows = sqlite3_value_int(argv[1]) ? std::ceil(n) - 1 : std::floor(n);
    if (std::isnan(rows) || rows <= 0)
        sqlite3_result_int64(ctx, 0);
    else if (rows >= 9.0e18)
        sqlite3_result_int64(ctx, -1);   // every row
    else
        sqlite3_result_int64(ctx, sqlite3_int64(rows));
}

} // namespace

void numericFunctions(Builtins& out)
{
    using R = Builtin::Result;
    out.push_back(internal("ORA_ADD", R::Number, 0, -1, guarded<chain<Operation::Add, false>>));
    out.push_back(internal("ORA_MUL", R::Number, 0, -1, guarded<chain<Operation::Multiply, false>>));
    out.push_back(internal("ORA_ADDQ", R::Number, 0, -1, guarded<chain<Operation::Add, true>>));
    out.push_back(internal("ORA_MULQ", R::Number, 0, -1, guarded<chain<Operation::Multiply, true>>));
    out.push_back(internal("ORA_CMP", R::Number, 2, 2, guarded<compare>));
    out.push_back(internal("ORA_NEG", R::Number, 1, 1, guarded<negate>));
    out.push_back(internal("ORA_DIV", R::Number, 2, 2, guarded<divide<false>>));
    out.push_back(internal("ORA_QUOT", R::Number, 2, 2, guarded<divide<true>>));
    out.push_back(scalar("MOD", R::Number, 2, 2, guarded<modulo<false>>));
    out.push_back(scalar("REMAINDER", R::Number, 2, 2, guarded<modulo<true>>));
    out.push_back(internal("ORA_NUMBER_CAST", R::Number, 3, 3, guarded<numberCast>));
    // A date's ROUND and TRUNC are ORA_ROUND_DATE and ORA_TRUNC_DATE (the front end chooses).
    out.push_back(scalar("ROUND", R::DateOrNumber, 1, 2, guarded<roundNumber<false>>));
    out.push_back(scalar("TRUNC", R::DateOrNumber, 1, 2, guarded<roundNumber<true>>));
    for (const char* name : {"ABS", "CEIL", "FLOOR", "SIGN", "SQRT", "EXP", "LN"})
        out.push_back(sqlites(name, R::Number, 1, 1));
    out.push_back(sqlites("POWER", R::Number, 2, 2));
    out.push_back(internal("ORA_ROWNUM_LIMIT", R::Number, 2, 2, guarded<rownumLimit>));
}

} // namespace db::sqlite
