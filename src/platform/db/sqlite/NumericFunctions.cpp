// Oracle's arithmetic on NUMBER: division, MOD, ROUND and TRUNC, decimal as Oracle counts.
#include "DateArithmetic.h"
#include "FunctionSupport.h"
#include "NumberFormat.h"
#include "OracleNumber.h"
#include "ServerModel.h"
#include <algorithm>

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
    for (int argc = 1; argc <= 2; ++argc) {
        addFunction(db, "ROUND", argc, pure, s, guarded<roundNumber<false>>);
        addFunction(db, "TRUNC", argc, pure, s, guarded<roundNumber<true>>);
    }
}

} // namespace db::sqlite
