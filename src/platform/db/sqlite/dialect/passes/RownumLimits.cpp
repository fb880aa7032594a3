#include "../../../DbError.h"
#include "../OracleErrors.h"
#include "Passes.h"
#include <QString>

// Oracle numbers the rows a query block finds before it sorts them. `ROWNUM <= n` (also < n and
// = 1) among the WHERE conditions of a block that neither groups nor combines becomes a LIMIT;
// in a block that sorts, the first n rows of its one FROM item are found and then sorted, so the
// item and the WHERE become a derived table with the LIMIT inside. ROWNUM as a value becomes the
// row's number. Other uses are refused.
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

// The row count a `ROWNUM <= n` condition keeps, as SQL text; empty when it is not of that form.
std::string limitOf(PassContext& c, const Expr& x)
{
    if (x.kind != Expr::Kind::Compare || x.quantified || x.args.size() != 2)
        return {};
    const bool left = isRownum(x.args[0]);
    const Expr* bound = left ? x.args[1] : x.args[0];
    if (!left && !isRownum(x.args[1]))
        return {};
    if (mentionsRownum(bound) || !(bound->kind == Expr::Kind::Number || bound->kind == Expr::Kind::Bind))
        return {};
    std::string op(c.text.text(x.op));
    if (!left)   // n >= ROWNUM is ROWNUM <= n
        op = op == ">=" ? "<=" : op == ">" ? "<" : op == "<=" ? ">=" : op == "<" ? ">" : op;
    const std::string n(c.text.text(bound->b));
    const std::string value = bound->kind == Expr::Kind::Bind ? QString::fromStdString(n).toLower().toStdString() : n;
    if (op == "<=")
        return value;
    if (op == "<")
        return "(" + value + ") - 1";
    if (op == "=" && bound->kind == Expr::Kind::Number && n == "1")
        return "1";
    return {};
}

// `FROM item WHERE ... LIMIT n` of a sorting block as `FROM (SELECT * FROM item WHERE ... LIMIT n)
// name`, the name the item's columns are qualified with.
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
    c.wrap(item.b, s.e, "(SELECT * FROM ", " LIMIT " + limit + " OFFSET 0)" + name);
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
                if (s.grouped || s.aggregate || s.distinct || !s.query || s.query->selects.size() != 1)
                    refuse();
                limit = n;
                c.replaceTokens(cond->b, cond->e, "1=1");
            }
            if (limit.empty() && mentionsRownum(s.where))
                refuse();
        }
        if (!limit.empty() && !s.query->orderBy.empty()) {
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
