// What the front end's guard of a correlated scalar subquery calls (see the CachedSubqueries pass):
//   CASE WHEN ORA_SUBQUERY_HAS(id, k...) THEN ORA_SUBQUERY_GET(id, k...)
//        ELSE ORA_SUBQUERY_PUT(id, k..., (subquery)) END
// `id` names the subquery within its statement, k... are the outer values it reads. The answers
// live in the cache of the statement execution running (ServerSession::subqueries); outside of
// one nothing is kept and the subquery runs every time.
#include "Catalogue.h"
#include "FunctionSupport.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "SubqueryCache.h"

namespace db::sqlite {

namespace {

void has(sqlite3_context* ctx, int argc, Args argv)
{
    SubqueryCache* cache = session(ctx).subqueries;
    sqlite3_result_int(ctx, cache && cache->find(sqlite3_value_int(argv[0]), argc - 1, argv + 1) ? 1 : 0);
}

void get(sqlite3_context* ctx, int argc, Args argv)
{
    SubqueryCache* cache = session(ctx).subqueries;
    const SubqueryCache::Answer* a = cache ? cache->find(sqlite3_value_int(argv[0]), argc - 1, argv + 1) : nullptr;
    if (!a)
        throw DbError(QStringLiteral("ORA-00600: internal error code, arguments: [subquery answer not kept]"));
    switch (a->type) {
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, a->integer);
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, a->real);
        return;
    case SQLITE_TEXT:
        sqlite3_result_text(ctx, a->bytes.data(), int(a->bytes.size()), SQLITE_TRANSIENT);
        return;
    case SQLITE_BLOB:
        sqlite3_result_blob(ctx, a->bytes.data(), int(a->bytes.size()), SQLITE_TRANSIENT);
        return;
    default:
        sqlite3_result_null(ctx);
        return;
    }
}

void put(sqlite3_context* ctx, int argc, Args argv)
{
    sqlite3_value* answer = argv[argc - 1];
    if (SubqueryCache* cache = session(ctx).subqueries)
        cache->keep(sqlite3_value_int(argv[0]), argc - 2, argv + 1, answer);
    sqlite3_result_value(ctx, answer);
}

} // namespace

void subqueryFunctions(Builtins& out)
{
    using R = Builtin::Result;
    // Not deterministic: an answer is there or not by what ran before, and no call may be
    // moved out of the row loop.
    out.push_back(internal("ORA_SUBQUERY_HAS", R::Number, 0, -1, guarded<has>, false));
    out.push_back(internal("ORA_SUBQUERY_GET", R::Raw, 0, -1, guarded<get>, false));
    out.push_back(internal("ORA_SUBQUERY_PUT", R::Raw, 0, -1, guarded<put>, false));
}

} // namespace db::sqlite
