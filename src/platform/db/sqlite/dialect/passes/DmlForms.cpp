#include "Passes.h"

// Oracle's DELETE may leave out FROM; SQLite wants AS before the alias of UPDATE and DELETE.
namespace db::sqlite::dialect {

void dmlForms(PassContext& c)
{
    const Statement& st = c.outline.statement;
    if (st.kind == Statement::Kind::Delete && !st.deleteHasFrom)
        c.replaceTokens(st.verbTok, st.verbTok + 1, "DELETE FROM");
    if ((st.kind == Statement::Kind::Update || st.kind == Statement::Kind::Delete) && st.aliasTok >= 0)
        c.replaceTokens(st.aliasTok, st.aliasTok + 1, "AS " + std::string(c.text.text(st.aliasTok)));
}

} // namespace db::sqlite::dialect
