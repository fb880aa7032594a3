#include "../../../DbError.h"
#include "Passes.h"
#include <set>

// seq.NEXTVAL and seq.CURRVAL read the sequence through ORA_NEXTVAL and ORA_CURRVAL. Oracle
// takes them only in the select list of a top-level query, in VALUES and in SET (ORA-02287).
namespace db::sqlite::dialect {

namespace {

void allowIn(const Expr* x, std::set<const Expr*>& allowed)
{
    allowed.insert(x);
    for (const Expr* a : x->args)
        allowIn(a, allowed);
}

} // namespace

void sequenceValues(PassContext& c)
{
    const Statement& st = c.outline.statement;
    std::set<const Expr*> allowed;
    if (st.query && st.query->selects.size() == 1 && st.query->orderBy.empty()) {
        const Select& s = *st.query->selects.front();
        if (!s.distinct && !s.grouped)
            for (const SelectItem& item : s.items)
                if (item.expr)
                    allowIn(item.expr, allowed);
    }
    for (const Expr* v : st.values)
        allowIn(v, allowed);
    for (const Assignment& a : st.assignments)
        allowIn(a.value, allowed);

    for (const Expr& x : c.outline.exprs) {
        if (x.pseudo != Expr::Pseudo::NextVal && x.pseudo != Expr::Pseudo::CurrVal)
            continue;
        if (!allowed.count(&x))
            throw DbError(QStringLiteral("ORA-02287: sequence number not allowed here"));
        std::string name;
        for (size_t i = 0; i + 1 < x.parts.size(); ++i)
            name += (i ? "." : "") + x.parts[i];
        std::string quoted;
        for (char ch : name)
            quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        c.replaceTokens(x.b, x.e, std::string(x.pseudo == Expr::Pseudo::NextVal ? "ORA_NEXTVAL('" : "ORA_CURRVAL('")
                                      + quoted + "')");
    }
}

} // namespace db::sqlite::dialect
