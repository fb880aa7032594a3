#include "platform/db/sqlite/functions/Catalogue.h"
#include "platform/db/sqlite/functions/Shortcuts.h"
#include "Passes.h"
#include <set>

// SQLite runs a correlated scalar subquery again for every row that reads it, though within one
// statement Oracle's answer depends only on the outer values it reads. A subquery of a query
// that reads outer columns and nothing that changes by itself is guarded so that each set of
// outer values runs it once per execution (SubqueryCache, SubqueryFunctions.cpp):
//   (CASE WHEN ORA_SUBQUERY_HAS(id, k...) THEN ORA_SUBQUERY_GET(id, k...)
//         ELSE ORA_SUBQUERY_PUT(id, k..., (subquery)) END)
// Left as they are: uncorrelated subqueries (SQLite runs them once), subqueries of INSERT,
// UPDATE and DELETE (which may change what the subquery reads), and those reading ROWNUM,
// sequences, stored routines, ROWID, a name the typing pass did not place, or an outer column
// inside an aggregate (an aggregate of the outer query: its value is not the column's).
namespace db::sqlite::dialect {

namespace {

bool inside(const Expr& x, const Query& q)
{
    return x.b >= q.b && x.e <= q.e;
}

bool aggregateCall(const Expr& x)
{
    if (x.kind != Expr::Kind::Call)
        return false;
    if (x.analytic)
        return true;
    const Builtin* b = x.function.empty() ? nullptr : findBuiltin(x.function);
    return b && b->aggregate;
}

// The outer columns the subquery reads, as written; false when its answer may depend on more.
bool outerColumns(const PassContext& c, const Query& q, std::vector<std::string>& keys)
{
    std::vector<const Expr*> aggregates;
    for (const Expr& x : c.outline.exprs)
        if (inside(x, q) && aggregateCall(x))
            aggregates.push_back(&x);
    std::set<std::string> seen;
    for (const Expr& x : c.outline.exprs) {
        if (!inside(x, q))
            continue;
        if (x.kind == Expr::Kind::Call && x.routine)
            return false;
        if (x.kind != Expr::Kind::Name)
            continue;
        switch (x.pseudo) {
        case Expr::Pseudo::Sysdate:   // one instant per statement
        case Expr::Pseudo::User:
            continue;
        case Expr::Pseudo::None:
            break;
        default:
            return false;
        }
        if (x.alias)
            continue;   // a select item of the subquery's own ORDER BY
        if (!x.level || x.partToks.empty())
            return false;
        const Select& level = *x.level;
        if (level.b >= q.b && level.e <= q.e)
            continue;   // a column of the subquery itself
        for (const Expr* a : aggregates)
            if (x.b >= a->b && x.e <= a->e)
                return false;
        // The column without a (+) after it: at the subquery's place it names the same column.
        std::string key = c.text.text(x.b, x.partToks.back() + 1);
        if (seen.insert(key).second)
            keys.push_back(std::move(key));
    }
    return !keys.empty();
}

} // namespace

void cachedSubqueries(PassContext& c)
{
    if (c.outline.statement.kind != Statement::Kind::Select || !shortcuts().subqueryCache)
        return;
    const SqlText& t = c.text;
    for (const Expr& x : c.outline.exprs) {
        if (x.kind != Expr::Kind::Subquery || !x.query)
            continue;
        const Select& first = *x.query->selects.front();
        if (first.items.size() != 1 || first.items.front().star)
            continue;
        std::vector<std::string> keys;
        if (!outerColumns(c, *x.query, keys))
            continue;
        // The subquery's first token is unique in the statement: it names the subquery.
        std::string args = std::to_string(x.b);
        for (const std::string& k : keys)
            args += ", " + k;
        const int from = t.byteBegin(x.b);
        const int to = t.byteEnd(x.e);
        c.edits.replace(from, to,
                        {TextEdits::text("(CASE WHEN ORA_SUBQUERY_HAS(" + args + ") THEN ORA_SUBQUERY_GET(" + args
                                         + ") ELSE ORA_SUBQUERY_PUT(" + args + ", "),
                         TextEdits::range(from, to), TextEdits::text(") END)")});
    }
}

} // namespace db::sqlite::dialect
