#include "Passes.h"

// Without an alias SQLite names a result column after its text as written; Oracle names an
// expression after its text in capitals without blanks. A rewritten item of a query whose column
// names are read (the statement's own, a derived table's, a WITH query's) gets that name as an
// alias; so does ROWID, which SQLite names after an INTEGER PRIMARY KEY.
namespace db::sqlite::dialect {

namespace {

std::string quotedName(const std::string& name)
{
    std::string out = "\"";
    for (char ch : name) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r')
            continue;
        out += ch;
        if (ch == '"')
            out += '"';
    }
    return out + "\"";
}

void nameItems(PassContext& c, Select& s)
{
    for (SelectItem& item : s.items) {
        if (!item.expr || item.aliasTok >= 0)
            continue;
        const int b = c.text.byteBegin(item.expr->b);
        const int e = c.text.byteEnd(item.expr->e);
        const bool rowid = item.expr->kind == Expr::Kind::Name && item.expr->pseudo == Expr::Pseudo::Rowid;
        if (!rowid && !c.edits.touches(b, e))
            continue;
        const std::string alias = quotedName(rowid ? std::string("ROWID") : item.name);
        c.wrap(item.expr->b, item.expr->e, "", " AS " + alias);
        // The result column is now called by the alias: its name without the quotes.
        std::string name;
        for (size_t i = 1; i + 1 < alias.size(); ++i) {
            name += alias[i];
            if (alias[i] == '"')
                ++i;
        }
        for (SelectItem& column : s.columns)
            if (column.b == item.b && column.e == item.e)
                column.name = name;
        item.name = name;
    }
}

void nameQuery(PassContext& c, Query* q)
{
    if (!q)
        return;
    nameItems(c, *q->selects.front());
    for (const Query::With& w : q->with)
        nameItems(c, *w.query->selects.front());
}

} // namespace

void resultNames(PassContext& c)
{
    nameQuery(c, c.outline.statement.query);
    for (Source& src : c.outline.sources)
        if (src.kind == Source::Kind::Derived)
            nameQuery(c, src.query);
}

} // namespace db::sqlite::dialect
