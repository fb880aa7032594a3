#include "../../../DbError.h"
#include "../OracleErrors.h"
#include "Passes.h"
#include <QString>
#include <set>

// Oracle's DELETE may leave out FROM; SQLite wants AS before the alias of UPDATE and DELETE, and
// the columns UPDATE sets without the table's name or alias that Oracle lets them carry. An INSERT
// that names a column twice is refused as Oracle refuses it (SQLite would keep one of the values).
namespace db::sqlite::dialect {

namespace {

// SET t.c = ...: t must name the target, by its alias, or by its (schema and) name without one.
void unqualifiedColumns(PassContext& c, const Statement& st)
{
    for (const Assignment& a : st.assignments) {
        if (a.qualifier.empty())
            continue;
        const Source& t = *st.target;
        const bool byAlias = a.qualifier.size() == 1 && a.qualifier.front() == t.alias;
        const bool byName = st.aliasTok < 0 && a.qualifier.size() == 2 && a.qualifier.back() == t.table
            && a.qualifier.front() == t.schema;
        if (!byAlias && !byName) {
            std::string dotted;
            for (const std::string& part : a.qualifier)
                dotted += part + '.';
            invalidIdentifier(dotted + a.column);
        }
        c.replaceTokens(a.firstTok, a.columnTok, "");
    }
}

void distinctInsertColumns(const Statement& st)
{
    std::set<std::string> seen;
    for (const std::string& column : st.insertColumns)
        if (!seen.insert(column).second)
            throw DbError(QStringLiteral("ORA-00957: duplicate column name"));
}

} // namespace

void dmlForms(PassContext& c)
{
    const Statement& st = c.outline.statement;
    if (st.kind == Statement::Kind::Delete && !st.deleteHasFrom)
        c.replaceTokens(st.verbTok, st.verbTok + 1, "DELETE FROM");
    if ((st.kind == Statement::Kind::Update || st.kind == Statement::Kind::Delete) && st.aliasTok >= 0)
        c.replaceTokens(st.aliasTok, st.aliasTok + 1, "AS " + std::string(c.text.text(st.aliasTok)));
    if (st.kind == Statement::Kind::Update)
        unqualifiedColumns(c, st);
    if (st.kind == Statement::Kind::Insert)
        distinctInsertColumns(st);
}

} // namespace db::sqlite::dialect
