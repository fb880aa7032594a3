#include "OracleRewriter.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "SqlLexer.h"
#include "TextEdits.h"
#include "OracleErrors.h"
#include "OutlineParser.h"
#include "PlsqlBlock.h"
#include "SetRole.h"
#include "Typing.h"
#include "ViewColumns.h"
#include "platform/db/sqlite/dialect/passes/Passes.h"

// The Oracle dialect front end: the tokens are parsed into an outline of the statement, one
// typing pass gives every expression its type, and the rewrite passes (dialect/passes) each turn
// one Oracle form into SQLite's. What the parser does not understand is refused; nothing reaches
// SQLite half-rewritten.

namespace db::sqlite {

using namespace dialect;

namespace {

ParamTypes paramTypes(const BindTypes& binds)
{
    ParamTypes out;
    for (const auto& [name, type] : binds) {
        switch (type) {
        case ParamType::Date:
            out[name] = ValueType::Date;
            break;
        case ParamType::Float:
            out[name] = ValueType::Number;
            break;
        case ParamType::String:
            out[name] = ValueType::Text;
            break;
        case ParamType::Unknown:
            break;
        }
    }
    return out;
}

ColumnTypes columnTypes(const DeclaredType& declared)
{
    if (!declared)
        return {};
    return [declared](const ColumnRef& c) { return declared({c.schema, c.table, c.column}); };
}

// The result columns' types and origins, for the driver to report dates as dates.
void describeResult(const Outline& outline, RewrittenSql& out)
{
    const Query* q = outline.statement.kind == Statement::Kind::Select ? outline.statement.query : nullptr;
    if (!q)
        return;
    for (const SelectItem& item : q->items()) {
        switch (item.type) {
        case ValueType::Date:
            out.dateColumns.insert(item.name);
            break;
        case ValueType::Number:
            out.numberColumns.insert(item.name);
            break;
        case ValueType::Text:
            out.textColumns.insert(item.name);
            break;
        case ValueType::Unknown:
            break;
        }
        if (item.column.valid())
            out.columnOrigins[item.name] = {item.column.schema, item.column.table, item.column.column};
    }
}

} // namespace

RewrittenSql rewriteOracle(std::string_view sql, const ServerModel& model, const BindTypes& binds,
                           const DeclaredType& declaredType, const TableDeclaration& declaredTable)
{
    const Lexed lexed = tokenize(sql);
    if (lexed.unterminated)
        throw DbError(QStringLiteral("ORA-01756: quoted string not properly terminated"));
    const std::vector<Token>& toks = lexed.tokens;
    if (toks.empty() || (toks.size() == 1 && toks.front().kind == TokenKind::Symbol && tokenIs(sql, toks.front(), ";")))
        throw DbError(QStringLiteral("ORA-00900: invalid SQL statement"));

    RewrittenSql out;
    for (const Token& t : toks) {
        if (t.kind == TokenKind::Quoted && t.end - t.begin == 2)
            throw DbError(QStringLiteral("ORA-01741: illegal zero-length identifier"));
        if (t.kind == TokenKind::Quoted)
            out.quotedNames.insert(identifierName(sql, t));
        else if (t.kind == TokenKind::Word && tokenIs(sql, t, "IDENTIFIED"))
            out.sensitive = true;
    }
    const SqlText text{sql, toks};
    if (text.isWord(0, "SET") && text.isWord(1, "ROLE"))
        return setRole(sql, toks);
    const Routines routines(model);
    const ParamTypes params = paramTypes(binds);
    const ColumnTypes columns = columnTypes(declaredType);
    if (text.isWord(0, "BEGIN")) {
        plsqlBlock(text, routines, columns, params, declaredTable, out);
        return out;
    }
    if (text.isWord(0, "COMMIT") || text.isWord(0, "ROLLBACK")) {
        const bool plain = toks.size() == 1 || (toks.size() == 2 && text.isSymbol(1, ";"))
            || (text.isWord(1, "WORK") && (toks.size() == 2 || (toks.size() == 3 && text.isSymbol(2, ";"))));
        if (!plain)
            unimplemented(QStringLiteral("%1 with options").arg(QString::fromStdString(upperAscii(text.text(0)))));
        out.kind = RewrittenSql::Kind::Transaction;
        out.statements.push_back(upperAscii(text.text(0)));
        return out;
    }

    Outline outline;
    parseStatement(text, routines, outline, 0, int(toks.size()));
    typeStatement(text, outline, columns, params, declaredTable);
    TextEdits edits(sql);
    PassContext context{text, outline, edits, routines};
    runPasses(context);
    const int viewAs = viewColumnsAt(text, outline);
    const std::string viewComment = viewColumnsComment(text, outline, columns);
    if (viewAs >= 0 && !viewComment.empty())
        edits.replace(text.byteBegin(viewAs), text.byteEnd(viewAs + 1), "AS " + viewComment);
    describeResult(outline, out);
    out.statements.push_back(edits.render());
    return out;
}

} // namespace db::sqlite
