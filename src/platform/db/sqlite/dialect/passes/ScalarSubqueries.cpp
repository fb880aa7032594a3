#include "Passes.h"

// A scalar subquery that finds a second row raises ORA-01427, as Oracle does: its query becomes
// a derived table read by the single-row aggregate ORA_SCALAR. (An aggregate wrapped straight
// around the select item would belong to the outer query when the item only names outer columns.)
namespace db::sqlite::dialect {

void scalarSubqueries(PassContext& c)
{
    const SqlText& t = c.text;
    for (const Expr& x : c.outline.exprs) {
        if (x.kind != Expr::Kind::Subquery)
            continue;
        const Query& q = *x.query;
        const Select& first = *q.selects.front();
        if (first.items.size() != 1 || first.items.front().star)
            continue;
        // An aggregate without GROUP BY gives one row whatever happens.
        if (q.selects.size() == 1 && first.aggregate && !first.grouped)
            continue;
        const SelectItem& item = first.items.front();
        const int qb = t.byteBegin(q.b);
        const int qe = t.byteEnd(q.e);
        if (item.aliasTok >= 0) {
            c.edits.replace(qb, qe,
                            {TextEdits::text("SELECT ORA_SCALAR(" + std::string(t.text(item.aliasTok)) + ") FROM ("),
                             TextEdits::range(qb, qe), TextEdits::text(")")});
            continue;
        }
        const int itemEnd = t.byteEnd(item.expr->e);
        c.edits.replace(qb, qe,
                        {TextEdits::text("SELECT ORA_SCALAR(ora_v) FROM ("), TextEdits::range(qb, itemEnd),
                         TextEdits::text(" AS ora_v"), TextEdits::range(itemEnd, qe), TextEdits::text(")")});
    }
}

} // namespace db::sqlite::dialect
