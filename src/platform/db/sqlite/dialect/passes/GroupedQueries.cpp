#include "../../../DbError.h"
#include "Passes.h"
#include <QString>

// SQLite answers a bare column beside an aggregate with the value of some row; Oracle refuses
// the statement. In a block that groups (GROUP BY, or an aggregate in its select list, HAVING
// or ORDER BY) every column of the block read outside an aggregate must be a GROUP BY
// expression or lie inside one: ORA-00937 without GROUP BY, ORA-00979 with it. An aggregate
// where rows are chosen, grouped or joined, or in an UPDATE or INSERT value, is ORA-00934; an
// analytic function there is ORA-30483. A DISTINCT block sorts only by what it selects: ORDER BY
// a column it does not select is ORA-01791.
namespace db::sqlite::dialect {

namespace {

[[noreturn]] void notAllowedHere()
{
    throw DbError(QStringLiteral("ORA-00934: group function is not allowed here"));
}

// Analytic functions are computed on the rows chosen: Oracle takes them only in the select list
// and ORDER BY.
void noAnalytics(const Expr* x)
{
    if (!x)
        return;
    if (x->kind == Expr::Kind::Call && x->analytic)
        throw DbError(QStringLiteral("ORA-30483: window  functions are not allowed here"));
    for (const Expr* a : x->args)
        noAnalytics(a);
}

const Expr* unwrapped(const Expr* x)
{
    while (x->kind == Expr::Kind::Paren && x->args.size() == 1)
        x = x->args.front();
    return x;
}

// Oracle matches a select item with a GROUP BY expression by what it computes: the same
// columns, however qualified, the same operators, functions and literals.
bool sameExpression(const SqlText& t, const Expr* a, const Expr* b)
{
    a = unwrapped(a);
    b = unwrapped(b);
    if (a->kind != b->kind || a->args.size() != b->args.size() || a->negated != b->negated)
        return false;
    switch (a->kind) {
    case Expr::Kind::Name:
        if (a->pseudo != b->pseudo)
            return false;
        if (a->source || b->source)
            return a->source == b->source && a->parts.back() == b->parts.back();
        return a->parts == b->parts;
    case Expr::Kind::Number:
    case Expr::Kind::String:
    case Expr::Kind::DateLiteral:
        return t.text(a->b, a->e) == t.text(b->b, b->e);
    case Expr::Kind::Bind:
        return upperAscii(t.text(a->b)) == upperAscii(t.text(b->b));
    case Expr::Kind::Call:
        if (a->parts != b->parts || a->star != b->star || a->analytic || b->analytic)
            return false;
        break;
    case Expr::Kind::Cast:
        if (upperAscii(t.text(a->castTypeB, a->castTypeE)) != upperAscii(t.text(b->castTypeB, b->castTypeE)))
            return false;
        break;
    case Expr::Kind::Trim:
        if (a->trimMode != b->trimMode)
            return false;
        break;
    case Expr::Kind::Extract:
        if (a->field != b->field)
            return false;
        break;
    case Expr::Kind::Case:
        if (a->simpleCase != b->simpleCase || a->hasElse != b->hasElse)
            return false;
        break;
    case Expr::Kind::Subquery:
    case Expr::Kind::Exists:
        return false;
    default:
        break;
    }
    if (a->query || b->query)
        return false;
    if ((a->op >= 0) != (b->op >= 0) || (a->op >= 0 && upperAscii(t.text(a->op)) != upperAscii(t.text(b->op))))
        return false;
    for (size_t i = 0; i < a->args.size(); ++i)
        if (!sameExpression(t, a->args[i], b->args[i]))
            return false;
    return true;
}

class GroupCheck {
public:
    GroupCheck(const SqlText& t, const Select& s) : t_(t), s_(s) {}

    // `x` of the block's select list, HAVING or ORDER BY, as Oracle reads it once rows are grouped.
    void grouped(const Expr* x) const
    {
        if (isGroupExpression(x))
            return;
        if (x->kind == Expr::Kind::Call && x->aggregate && !x->analytic && !heldAggregate(x))
            return;   // an aggregate of this block: its arguments are read row by row
        if (x->kind == Expr::Kind::Name && x->alias)
            return;   // ORDER BY naming a select item, checked as an item
        if (x->kind == Expr::Kind::Name && x->level == &s_)
            refuse();
        for (const Expr* a : x->args)
            grouped(a);
        for (const Expr* w : x->window)
            grouped(w);
        if (x->query)
            correlated(*x->query);
    }

    // A star reads every column of its tables, grouped or not.
    void item(const SelectItem& item) const
    {
        if (!item.expr)
            refuse();
        grouped(item.expr);
    }

private:
    // A call whose arguments hold another aggregate: the aggregate of an aggregate.
    static bool heldAggregate(const Expr* x)
    {
        for (const Expr* a : x->args)
            if (a->aggregate)
                return true;
        return false;
    }

    bool isGroupExpression(const Expr* x) const
    {
        for (const Expr* g : s_.groupBy)
            if (sameExpression(t_, x, g))
                return true;
        return false;
    }

    [[noreturn]] void refuse() const
    {
        if (s_.groupBy.empty())
            throw DbError(QStringLiteral("ORA-00937: not a single-group group function"));
        throw DbError(QStringLiteral("ORA-00979: not a GROUP BY expression"));
    }

    // A subquery reads this block's columns once per group: each must be a GROUP BY expression.
    void correlated(const Query& q) const
    {
        for (const Query::With& w : q.with)
            correlated(*w.query);
        for (const Select* inner : q.selects) {
            for (const SelectItem& item : inner->items)
                if (item.expr)
                    outerNames(item.expr);
            for (const Source* src : inner->sources)
                if (src->on)
                    outerNames(src->on);
            for (const Expr* x : {inner->where, inner->having})
                if (x)
                    outerNames(x);
            for (const Expr* g : inner->groupBy)
                outerNames(g);
        }
        for (const OrderItem& item : q.orderBy)
            outerNames(item.expr);
    }

    void outerNames(const Expr* x) const
    {
        if (x->kind == Expr::Kind::Name && x->level == &s_ && !isGroupExpression(x))
            refuse();
        for (const Expr* a : x->args)
            outerNames(a);
        for (const Expr* w : x->window)
            outerNames(w);
        if (x->query)
            correlated(*x->query);
    }

    const SqlText& t_;
    const Select& s_;
};

// Whether `x`, outside subqueries, reads a column of the block `s`.
bool readsColumnOf(const Expr* x, const Select& s)
{
    if (x->kind == Expr::Kind::Name && x->level == &s && !x->alias)
        return true;
    for (const Expr* a : x->args)
        if (readsColumnOf(a, s))
            return true;
    return false;
}

// SELECT DISTINCT ... ORDER BY: each ORDER BY item names a select item (by alias, position or
// the same expression); one that reads another column of the block is ORA-01791.
void orderedBySelected(const SqlText& t, const Select& s)
{
    for (const SelectItem& item : s.items)
        if (item.star)
            return;   // every column of its tables is selected
    for (const OrderItem& order : s.query->orderBy) {
        const Expr* x = unwrapped(order.expr);
        if (x->alias || x->kind == Expr::Kind::Number)
            continue;
        bool selected = false;
        for (const SelectItem& item : s.items)
            selected = selected || sameExpression(t, x, item.expr);
        if (!selected && readsColumnOf(x, s))
            throw DbError(QStringLiteral("ORA-01791: not a SELECTed expression"));
    }
}

bool holdsAggregate(const std::vector<OrderItem>& items)
{
    for (const OrderItem& item : items)
        if (item.expr->aggregate)
            return true;
    return false;
}

void checkBlock(const SqlText& t, const Select& s)
{
    noAnalytics(s.where);
    noAnalytics(s.having);
    for (const Expr* g : s.groupBy)
        noAnalytics(g);
    for (const Source* src : s.sources)
        noAnalytics(src->on);
    for (const Expr* g : s.groupBy)
        if (g->aggregate)
            notAllowedHere();
    if (s.where && s.where->aggregate)
        notAllowedHere();
    for (const Source* src : s.sources)
        if (src->on && src->on->aggregate)
            notAllowedHere();
    // A compound query's ORDER BY names its result columns, not a block's.
    const bool ownsOrder = s.query && s.query->selects.size() == 1;
    if (ownsOrder && s.distinct)
        orderedBySelected(t, s);
    const bool orderAggregates = ownsOrder && holdsAggregate(s.query->orderBy);
    if (s.groupBy.empty() && !s.aggregate && !s.having && !orderAggregates)
        return;
    const GroupCheck check(t, s);
    for (const SelectItem& item : s.items)
        check.item(item);
    if (s.having)
        check.grouped(s.having);
    if (ownsOrder)
        for (const OrderItem& item : s.query->orderBy)
            check.grouped(item.expr);
}

} // namespace

void groupedQueries(PassContext& c)
{
    for (const Select& s : c.outline.selects)
        checkBlock(c.text, s);
    const Statement& st = c.outline.statement;
    noAnalytics(st.where);
    if (st.where && st.where->aggregate)
        notAllowedHere();
    for (const Expr* v : st.values)
        if (v->aggregate)
            notAllowedHere();
    for (const Assignment& a : st.assignments)
        if (a.value->aggregate)
            notAllowedHere();
}

} // namespace db::sqlite::dialect
