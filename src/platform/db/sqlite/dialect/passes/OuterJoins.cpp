#include "../../../DbError.h"
#include "../OracleErrors.h"
#include "Passes.h"
#include <algorithm>
#include <set>

// Oracle's `t.c(+) = u.c` conditions in WHERE become `LEFT JOIN t ON ...` after the comma list
// (last, so that the planner still orders the inner tables freely); each moved condition leaves
// `1=1` behind. A marker where Oracle refuses one gets Oracle's error; one this engine cannot move
// is refused by name.
namespace db::sqlite::dialect {

namespace {

[[noreturn]] void oracle(const char* message)
{
    throw DbError(QString::fromLatin1(message));
}

void collectMarks(const Expr* x, std::vector<const Expr*>& marks)
{
    if (x->kind == Expr::Kind::Name && x->outerMark >= 0)
        marks.push_back(x);
    for (const Expr* a : x->args)
        collectMarks(a, marks);
    for (const Expr* w : x->window)
        collectMarks(w, marks);
}

void collectNames(const Expr* x, std::vector<const Expr*>& names)
{
    if (x->kind == Expr::Kind::Name && x->pseudo == Expr::Pseudo::None)
        names.push_back(x);
    for (const Expr* a : x->args)
        collectNames(a, names);
}

// Where Oracle rejects a marker under OR, IN or elsewhere than a plain condition.
void checkPlacement(const Expr* x)
{
    std::vector<const Expr*> marks;
    collectMarks(x, marks);
    if (marks.empty())
        return;
    switch (x->kind) {
    case Expr::Kind::Or:
    case Expr::Kind::In:
        oracle("ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
    case Expr::Kind::Compare:
        if (x->quantified)
            oracle("ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
        return;
    case Expr::Kind::Like:
    case Expr::Kind::Between:
    case Expr::Kind::IsNull:
        return;
    default:
        unimplemented(QStringLiteral("outer join operator (+) in this condition"));
    }
}

// The alias a column belongs to in its block.
std::string aliasOf(const Expr* name)
{
    if (name->source)
        return name->source->alias;
    if (name->parts.size() >= 2)
        return name->parts[name->parts.size() - 2];
    return {};
}

struct Condition {
    const Expr* expr;
    std::string outer;                 // the outer-joined table
    std::vector<std::string> others;   // the tables its other side names
};

void block(PassContext& c, const Select& s)
{
    std::vector<const Expr*> marks;
    for (const SelectItem& item : s.items)
        if (item.expr)
            collectMarks(item.expr, marks);
    for (const Expr* g : s.groupBy)
        collectMarks(g, marks);
    if (s.having)
        collectMarks(s.having, marks);
    for (const Source* src : s.sources)
        if (src->on)
            collectMarks(src->on, marks);
    if (!marks.empty())
        oracle("ORA-30563: outer join operator (+) is not allowed here");
    if (!s.where)
        return;
    std::vector<const Expr*> all;
    collectMarks(s.where, all);
    if (all.empty())
        return;

    std::vector<const Expr*> conjuncts;
    if (s.where->kind == Expr::Kind::And)
        conjuncts.assign(s.where->args.begin(), s.where->args.end());
    else
        conjuncts.push_back(s.where);
    std::vector<Condition> conditions;
    for (const Expr* conj : conjuncts) {
        checkPlacement(conj);
        std::vector<const Expr*> mine;
        collectMarks(conj, mine);
        if (mine.empty())
            continue;
        Condition cond{conj, {}, {}};
        for (const Expr* m : mine) {
            const std::string alias = aliasOf(m);
            if (alias.empty())
                unimplemented(QStringLiteral("outer join operator (+) on an unqualified column of several tables"));
            if (!cond.outer.empty() && alias != cond.outer)
                oracle("ORA-01468: a predicate may reference only one outer-joined table");
            cond.outer = alias;
        }
        std::vector<const Expr*> names;
        collectNames(conj, names);
        for (const Expr* n : names) {
            if (n->outerMark >= 0)
                continue;
            if (n->level && n->level != &s)
                continue;   // a column of an enclosing query is a constant here
            const std::string alias = aliasOf(n);
            if (alias == cond.outer)
                unimplemented(QStringLiteral("outer join operator (+) missing on a column of its table"));
            cond.others.push_back(alias);
        }
        conditions.push_back(cond);
    }

    // Each outer-joined table must be a plain table of the comma list.
    std::vector<bool> moved(s.from.size(), false);
    std::vector<size_t> movedIndex;
    for (const Condition& cond : conditions) {
        size_t found = s.from.size();
        for (size_t i = 0; i < s.from.size(); ++i)
            if (s.from[i].chain.front()->alias == cond.outer) {
                if (found != s.from.size())
                    oracle("ORA-00918: column ambiguously defined");
                found = i;
            }
        if (found == s.from.size() || !s.from[found].simple())
            unimplemented(QStringLiteral("outer join operator (+) with an ANSI join"));
        if (!moved[found]) {
            moved[found] = true;
            movedIndex.push_back(found);
        }
    }
    std::vector<std::string> placed;
    for (size_t i = 0; i < s.from.size(); ++i)
        if (!moved[i])
            placed.push_back(s.from[i].chain.front()->alias);
    if (placed.empty())
        oracle("ORA-01416: two tables cannot be outer-joined to each other");
    auto isMoved = [&](const std::string& a) {
        for (size_t i : movedIndex)
            if (s.from[i].chain.front()->alias == a)
                return true;
        return false;
    };
    // Each LEFT JOIN may only refer to the tables before it.
    std::vector<size_t> pending(movedIndex);
    std::sort(pending.begin(), pending.end());
    std::vector<size_t> order;
    while (!pending.empty()) {
        bool progress = false;
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            const std::string& alias = s.from[*it].chain.front()->alias;
            bool ready = true;
            for (const Condition& cond : conditions) {
                if (cond.outer != alias)
                    continue;
                for (const std::string& q : cond.others)
                    if (isMoved(q) && std::find(placed.begin(), placed.end(), q) == placed.end())
                        ready = false;
            }
            if (ready) {
                order.push_back(*it);
                placed.push_back(alias);
                pending.erase(it);
                progress = true;
                break;
            }
        }
        if (!progress)
            oracle("ORA-01416: two tables cannot be outer-joined to each other");
    }

    const SqlText& t = c.text;
    std::vector<TextEdits::Piece> join;
    size_t last = 0;
    for (size_t i = 0; i < s.from.size(); ++i)
        if (!moved[i])
            last = i;
    const FromEntry& tail = s.from[last];
    join.push_back(TextEdits::range(t.byteBegin(tail.b), t.byteEnd(tail.e)));
    for (size_t i : order) {
        const FromEntry& entry = s.from[i];
        join.push_back(TextEdits::text(" LEFT JOIN "));
        join.push_back(TextEdits::range(t.byteBegin(entry.b), t.byteEnd(entry.e)));
        bool first = true;
        for (const Condition& cond : conditions) {
            if (cond.outer != entry.chain.front()->alias)
                continue;
            std::vector<const Expr*> mine;
            collectMarks(cond.expr, mine);
            for (const Expr* m : mine)
                c.edits.replace(t.byteBegin(m->outerMark), t.byteEnd(m->outerMark + 3), std::string());
            const int id = c.edits.replace(t.byteBegin(cond.expr->b), t.byteEnd(cond.expr->e), "1=1");
            join.push_back(TextEdits::text(first ? " ON " : " AND "));
            join.push_back(c.edits.inside(id));
            first = false;
        }
    }
    // The moved entries leave the list with a comma.
    for (size_t i = 0; i < s.from.size(); ++i) {
        if (!moved[i])
            continue;
        bool remainingBefore = false;
        for (size_t k = 0; k < i; ++k)
            remainingBefore = remainingBefore || !moved[k];
        const FromEntry& entry = s.from[i];
        if (remainingBefore)
            c.edits.replace(t.byteBegin(entry.b - 1), t.byteEnd(entry.e), std::string());
        else
            c.edits.replace(t.byteBegin(entry.b), t.byteEnd(entry.e + 1), std::string());
    }
    c.edits.replace(t.byteBegin(tail.b), t.byteEnd(tail.e), std::move(join));
}

} // namespace

void outerJoins(PassContext& c)
{
    for (const Select& s : c.outline.selects)
        if (!s.from.empty())
            block(c, s);
    const Statement& st = c.outline.statement;
    std::vector<const Expr*> marks;
    if (st.where)
        collectMarks(st.where, marks);
    for (const Expr* v : st.values)
        collectMarks(v, marks);
    for (const Assignment& a : st.assignments)
        collectMarks(a.value, marks);
    if (!marks.empty())
        oracle("ORA-30563: outer join operator (+) is not allowed here");
}

} // namespace db::sqlite::dialect
