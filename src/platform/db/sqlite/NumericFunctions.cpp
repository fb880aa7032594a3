// Oracle's arithmetic on NUMBER: division, MOD, REMAINDER, ROUND and TRUNC, decimal as Oracle counts.
#include "DateArithmetic.h"
#include "FunctionSupport.h"
#include "NumberFormat.h"
#include "OracleNumber.h"
#include "ServerModel.h"
#include <algorithm>
#include <cmath>

namespace db::sqlite {

namespace {

// ORA_DIV: Oracle's a / b, never SQLite's integer division.
void divide(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    resultNumber(ctx, oracleDivide(numberOf(argv[0], s), numberOf(argv[1], s)));
}

void mod(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    resultNumber(ctx, oracleMod(numberOf(argv[0], s), numberOf(argv[1], s)));
}

void remainder(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    resultNumber(ctx, oracleRemainder(numberOf(argv[0], s), numberOf(argv[1], s)));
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
    const double n = oracleRound(numberOf(argv[0], s), int(scale));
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
    const double n = numberOf(argv[0], s);
    resultNumber(ctx, Truncate ? oracleTrunc(n, int(places)) : oracleRound(n, int(places)));
}

} // namespace

void registerNumericFunctions(sqlite3* db, ServerSession* s)
{
    const int pure = SQLITE_DETERMINISTIC;
    addFunction(db, "ORA_DIV", 2, pure, s, guarded<divide>);
    addFunction(db, "MOD", 2, pure, s, guarded<mod>);
    addFunction(db, "REMAINDER", 2, pure, s, guarded<remainder>);
    addFunction(db, "ORA_NUMBER_CAST", 3, pure, s, guarded<numberCast>);
    for (int argc = 1; argc <= 2; ++argc) {
        addFunction(db, "ROUND", argc, pure, s, guarded<roundNumber<false>>);
        addFunction(db, "TRUNC", argc, pure, s, guarded<roundNumber<true>>);
    }
}

} // namespace db::sqlite
