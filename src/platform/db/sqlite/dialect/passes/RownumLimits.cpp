#include "../../../DbError.h"
#include "../OracleErrors.h"
#include "Passes.h"
#include <QString>
#include <cmath>

// Oracle numbers the rows a query block finds before it sorts, groups, removes duplicates or
// computes analytic functions. `ROWNUM <= n` (also < n, = n, > n, >= n) among the WHERE
// conditions of a block becomes a LIMIT: at the block's end when the block does nothing more with
// its rows; otherwise the block's one FROM item and its WHERE become a derived table with the
// LIMIT inside, so that the rest of the block sees only those rows. A literal bound is counted
// here (a fraction, zero or a negative number included); any other is counted by
// ORA_ROWNUM_LIMIT as the statement runs. ROWNUM as a value becomes the row's number. Other uses
// are refused.
namespace db::sqlite::dialect {

namespace {

bool isRownum(const Expr* x)
{
    return x->kind == Expr::Kind::Name && x->pseudo == Expr::Pseudo::Rownum;
}

// Whether `x` or what it holds, outside subqueries, is ROWNUM.
bool mentionsRownum(const Expr* x)
{
    if (isRownum(x))
        return true;
    for (const Expr* a : x->args)
        if (mentionsRownum(a))
            return true;
    return false;
}

[[noreturn]] void refuse()
{
    unimplemented(QStringLiteral("ROWNUM in this position"));
}

// A literal bound's value: a number, or a negated one.
bool literalValue(PassContext& c, const Expr& bound, double& value)
{
    if (bound.kind == Expr::Kind::Negate && bound.args.size() == 1 && bound.args[0]->kind == Expr::Kind::Number
        && c.text.isSymbol(bound.b, "-")) {
        if (!literalValue(c, *bound.args[0], value))
            return false;
        value = -value;
        return true;
    }
    if (bound.kind != Expr::Kind::Number)
        return false;
    // Read in the C locale whatever the program's locale is.
    bool ok = false;
    value = QString::fromStdString(std::string(c.text.text(bound.b))).toDouble(&ok);
    return ok && std::isfinite(value);
}

std::string rowCount(double rows)
{
    if (rows <= 0)
        return "0";
    if (rows >= 9.0e18)
        return "-1";   // every row
    return std::to_string(static_cast<long long>(rows));
}

// The row count a ROWNUM condition keeps, as SQL text; empty when it is not one this pass takes.
// Row numbers count from 1 and a row that fails the condition does not take its number, so
// `ROWNUM > n` keeps every row or none, and `ROWNUM = n` the first row or none.
std::string limitOf(PassContext& c, const Expr& x)
{
    if (x.kind != Expr::Kind::Compare || x.quantified || x.args.size() != 2)
        return {};
    const bool left = isRownum(x.args[0]);
    const Expr* bound = left ? x.args[1] : x.args[0];
    if (!left && !isRownum(x.args[1]))
        return {};
    if (mentionsRownum(bound))
        return {};
    std::string op(c.text.text(x.op));
    if (!left)   // n >= ROWNUM is ROWNUM <= n
        op = op == ">=" ? "<=" : op == ">" ? "<" : op == "<=" ? ">=" : op == "<" ? ">" : op;
    double n = 0;
    if (literalValue(c, *bound, n)) {
        if (op == "<=")
            return rowCount(std::floor(n));
        if (op == "<")
            return rowCount(std::ceil(n) - 1);
        if (op == "=")
            return n == 1 ? "1" : "0";
        if (op == ">")
            return 1 > n ? "-1" : "0";
        if (op == ">=")
            return 1 >= n ? "-1" : "0";
        return {};
    }
    if (bound->kind != Expr::Kind::Bind)
        return {};
    const std::string value = QString::fromStdString(std::string(c.text.text(bound->b))).toLower().toStdString();
    if (op == "<=")
        return "ORA_ROWNUM_LIMIT(" + value + ", 0)";
    if (op == "<")
        return "ORA_ROWNUM_LIMIT(" + value + ", 1)";
    return {};
}

// Whether `x`, outside subqueries, holds an analytic function.
bool hasAnalytic(const Expr* x)
{
    if (!x)
        return false;
    if (x->kind == Expr::Kind::Call && x->analytic)
        return true;
    for (const Expr* a : x->args)
        if (hasAnalytic(a))
            return true;
    return false;
}

// Whether the block does something with its rows after the WHERE: sorts, groups, counts,
// removes duplicates, computes analytic functions or combines with another block.
bool worksOnItsRows(const Select& s)
{
    if (s.grouped || s.aggregate || s.distinct || !s.query || s.query->selects.size() != 1 || !s.query->orderBy.empty())
        return true;
    for (const SelectItem& item : s.items)
        if (hasAnalytic(item.expr))
            return true;
    for (const OrderItem& o : s.query->orderBy)
        if (hasAnalytic(o.expr))
            return true;
    return false;
}

// `FROM item WHERE ... LIMIT n` of a block as `FROM (SELECT * FROM item WHERE ... LIMIT n) name`,
// the name the item's columns are qualified with; GROUP BY and HAVING stay outside.
void limitBeforeSort(PassContext& c, const Select& s, const std::string& limit)
{
    if (s.from.size() != 1 || s.from.front().chain.size() != 1)
        refuse();
    const Source& item = *s.from.front().chain.front();
    if (item.kind == Source::Kind::Group)
        refuse();
    // schema.table.column and ROWID name what the derived table no longer is.
    for (const Expr& x : c.outline.exprs)
        if (x.kind == Expr::Kind::Name && ((x.source == &item && x.parts.size() == 3) || x.pseudo == Expr::Pseudo::Rowid))
            refuse();
    const std::string name = item.alias.empty() ? std::string() : " " + std::string(c.text.text(item.e - 1));
    // OFFSET keeps SQLite from flattening the derived table into the sorting query, where the
    // LIMIT would apply to the sorted rows.
    c.wrap(item.b, s.where->e, "(SELECT * FROM ", " LIMIT " + limit + " OFFSET 0)" + name);
}

} // namespace

void rownumLimits(PassContext& c)
{
    for (Select& s : c.outline.selects) {
        std::string limit;
        if (s.where) {
            std::vector<Expr*> conjuncts;
            if (s.where->kind == Expr::Kind::And)
                conjuncts = s.where->args;
            else
                conjuncts.push_back(s.where);
            for (Expr* cond : conjuncts) {
                if (!mentionsRownum(cond))
                    continue;
                const std::string n = limitOf(c, *cond);
                if (n.empty() || !limit.empty())
                    refuse();
                limit = n;
                c.replaceTokens(cond->b, cond->e, "1=1");
            }
            if (limit.empty() && mentionsRownum(s.where))
                refuse();
        }
        if (!limit.empty() && worksOnItsRows(s)) {
            limitBeforeSort(c, s, limit);
        } else if (!limit.empty()) {
            const int at = c.text.byteEnd(s.e);
            c.edits.replace(at, at, " LIMIT " + limit);
        }
    }
    for (const Expr& x : c.outline.exprs)
        if (isRownum(&x) && !c.edits.touches(c.text.byteBegin(x.b), c.text.byteEnd(x.e)))
            c.replaceTokens(x.b, x.e, "row_number() OVER ()");
}

} // namespace db::sqlite::dialect
