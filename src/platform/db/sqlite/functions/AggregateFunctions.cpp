// SUM and AVG as Oracle's, over NUMBER's decimals: SQLite's add doubles in binary (a million
// three-decimal weights that cancel leave 1.1e-13) and stop with "integer overflow" past 64 bits.
// Registered under SQLite's own names, they replace its built-ins; TOTAL stays SQLite's. As window
// functions they serve SUM(x) OVER (...) too.
#include "Catalogue.h"
#include "FunctionSupport.h"
#include <cstdint>

namespace db::sqlite {

namespace {

// The running total of a group or window frame; null before its first row. SQLite's memory is
// aligned for 8 bytes, a 128-bit total wants 16.
DecimalTotal* totalOf(sqlite3_context* ctx, bool create)
{
    constexpr size_t alignment = alignof(DecimalTotal);
    void* memory = sqlite3_aggregate_context(ctx, create ? int(sizeof(DecimalTotal) + alignment) : 0);
    if (!memory)
        return nullptr;
    const auto address = (reinterpret_cast<std::uintptr_t>(memory) + alignment - 1) & ~std::uintptr_t(alignment - 1);
    return reinterpret_cast<DecimalTotal*>(address);
}

// Nulls are left out, as every aggregate but COUNT(*) leaves them.
template <bool Add>
void step(sqlite3_context* ctx, int, Args argv)
{
    if (isNull(argv[0]))
        return;
    DecimalTotal* total = totalOf(ctx, true);
    if (!total) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    Decimal exact;
    double value = 0;
    const bool hasExact = exactNumberOf(argv[0], session(ctx), exact, value);
    if (Add)
        total->add(hasExact ? &exact : nullptr, value);
    else
        total->remove(hasExact ? &exact : nullptr, value);
}

void sum(sqlite3_context* ctx)
{
    const DecimalTotal* total = totalOf(ctx, false);
    if (!total || total->count() == 0)
        sqlite3_result_null(ctx);
    else if (total->isExact())
        resultDecimal(ctx, total->exactTotal());
    else
        resultNumber(ctx, total->approximateTotal());
}

void average(sqlite3_context* ctx)
{
    const DecimalTotal* total = totalOf(ctx, false);
    int64_t whole = 0;
    if (!total || total->count() == 0)
        sqlite3_result_null(ctx);
    else if (total->wholeAverage(whole))
        sqlite3_result_int64(ctx, whole);
    else
        resultNumber(ctx, total->average());
}

void addAggregate(sqlite3* db, const char* name, ServerSession* s, void (*final)(sqlite3_context*))
{
    sqlite3_create_window_function(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s, guarded<step<true>>, final,
                                   final, guarded<step<false>>, nullptr);
}

} // namespace

void aggregateFunctions(Builtins& out)
{
    using R = Builtin::Result;
    for (const char* name : {"SUM", "AVG"}) {
        Builtin b = scalar(name, R::Number, 1, 1, nullptr);
        b.aggregate = true;
        b.registerAs = [](sqlite3* db, const char* n, ServerSession* s) {
            addAggregate(db, n, s, n[0] == 'S' ? sum : average);
        };
        out.push_back(std::move(b));
    }
    Builtin count = sqlites("COUNT", R::Number, 0, 1);
    count.aggregate = true;
    out.push_back(std::move(count));
    for (const char* name : {"MAX", "MIN"}) {
        Builtin b = sqlites(name, R::FirstArgument, 1, 1);
        b.aggregate = true;
        out.push_back(std::move(b));
    }
}

void analyticFunctions(Builtins& out)
{
    using R = Builtin::Result;
    const auto analytic = [&](const char* name, R result, int minArgs, int maxArgs) {
        Builtin b = sqlites(name, result, minArgs, maxArgs);
        b.analyticOnly = true;
        out.push_back(std::move(b));
    };
    analytic("ROW_NUMBER", R::Number, 0, 0);
    analytic("RANK", R::Number, 0, 0);
    analytic("DENSE_RANK", R::Number, 0, 0);
    analytic("NTILE", R::Number, 1, 1);
    analytic("LAG", R::FirstArgument, 1, 3);
    analytic("LEAD", R::FirstArgument, 1, 3);
    analytic("FIRST_VALUE", R::FirstArgument, 1, 1);
    analytic("LAST_VALUE", R::FirstArgument, 1, 1);
}

} // namespace db::sqlite
