#include "Passes.h"

// Oracle's MINUS and UNIQUE are SQLite's EXCEPT and DISTINCT; its ^= is <>.
namespace db::sqlite::dialect {

void setOperators(PassContext& c)
{
    for (const Query& q : c.outline.queries)
        for (int op : q.setOps)
            if (c.text.isWord(op, "MINUS"))
                c.replaceTokens(op, op + 1, "EXCEPT");
    for (const Select& s : c.outline.selects)
        if (s.uniqueTok >= 0)
            c.replaceTokens(s.uniqueTok, s.uniqueTok + 1, "DISTINCT");
    for (const Expr& x : c.outline.exprs)
        if (x.kind == Expr::Kind::Compare && c.text.isSymbol(x.op, "^="))
            c.replaceTokens(x.op, x.op + 1, "<>");
}

} // namespace db::sqlite::dialect
