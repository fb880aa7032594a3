// Oracle's date functions over day counts: ROUND and TRUNC to a unit, ADD_MONTHS,
// MONTHS_BETWEEN, LAST_DAY.
#include "DateArithmetic.h"
#include "FunctionSupport.h"
#include "ServerModel.h"
#include <algorithm>

namespace db::sqlite {

namespace {

// ORA_TRUNC_DATE and ORA_ROUND_DATE: to the day without a unit.
template <bool Truncate>
void toUnit(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const QDateTime dt = dateOf(argv[0], session(ctx));
    const QString unit = argc > 1 ? rawText(argv[1]) : QStringLiteral("DD");
    resultDate(ctx, Truncate ? truncateDate(dt, unit) : roundDate(dt, unit));
}

void addMonthsTo(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    const double months = std::clamp(wholeOf(argv[1], s), -200000.0, 200000.0);
    resultDate(ctx, addMonths(dateOf(argv[0], s), int(months)));
}

void monthsBetweenDates(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    resultNumber(ctx, monthsBetween(dateOf(argv[0], s), dateOf(argv[1], s)));
}

void lastDayOf(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    resultDate(ctx, lastDay(dateOf(argv[0], session(ctx))));
}

} // namespace

void registerDateFunctions(sqlite3* db, ServerSession* s)
{
    const int pure = SQLITE_DETERMINISTIC;
    for (int argc = 1; argc <= 2; ++argc) {
        addFunction(db, "ORA_TRUNC_DATE", argc, pure, s, guarded<toUnit<true>>);
        addFunction(db, "ORA_ROUND_DATE", argc, pure, s, guarded<toUnit<false>>);
    }
    addFunction(db, "ADD_MONTHS", 2, pure, s, guarded<addMonthsTo>);
    addFunction(db, "MONTHS_BETWEEN", 2, pure, s, guarded<monthsBetweenDates>);
    addFunction(db, "LAST_DAY", 1, pure, s, guarded<lastDayOf>);
}

} // namespace db::sqlite
