#include "PlsqlBlock.h"
#include "../../DbError.h"
#include "OutlineParser.h"
#include "passes/Passes.h"

namespace db::sqlite::dialect {

namespace {

// Line and column (1-based, in characters) of a byte offset, as Oracle reports them for blocks.
QString position(std::string_view sql, int offset)
{
    int line = 1;
    int column = 1;
    for (int i = 0; i < offset; ++i) {
        const unsigned char c = static_cast<unsigned char>(sql[size_t(i)]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

[[noreturn]] void plsError(std::string_view sql, int offset, const QString& pls)
{
    throw DbError(QStringLiteral("ORA-06550: %1:\n%2").arg(position(sql, offset), pls));
}

} // namespace

void plsqlBlock(const SqlText& text, const Routines& routines, const ColumnTypes& columns, const ParamTypes& binds,
                const TableColumns& tables, RewrittenSql& out)
{
    const std::string_view sql = text.sql;
    const std::vector<Token>& toks = text.toks;
    out.kind = RewrittenSql::Kind::Block;
    TextEdits edits(sql);
    int n = int(toks.size());
    if (text.isSymbol(n - 1, ";"))
        --n;
    if (n < 2 || !text.isWord(n - 1, "END"))
        plsError(sql, int(sql.size()), QStringLiteral("PLS-00103: Encountered the symbol \"end-of-file\""));
    const int bodyEnd = n - 1;
    int i = 1;
    while (i < bodyEnd) {
        int j = i;
        while (j < bodyEnd && !text.isSymbol(j, ";")) {
            if (toks[size_t(j)].match > j)
                j = toks[size_t(j)].match;
            ++j;
        }
        if (j >= bodyEnd)
            plsError(sql, toks[size_t(bodyEnd)].begin,
                     QStringLiteral("PLS-00103: Encountered the symbol \"END\" when expecting \";\""));
        const Token& first = toks[size_t(i)];
        if (j == i || (j == i + 1 && text.isWord(i, "NULL"))) {
            // nothing to run
        } else if (text.isWord(i, "INSERT") || text.isWord(i, "UPDATE") || text.isWord(i, "DELETE")) {
            Outline outline;
            parseStatement(text, routines, outline, i, j);
            typeStatement(text, outline, columns, binds, tables);
            PassContext context{text, outline, edits, routines};
            runPasses(context);
            out.statements.push_back(edits.render(first.begin, toks[size_t(j - 1)].end));
        } else if (isNameToken(first)) {
            int last = i;
            std::string dotted = identifierName(sql, first);
            while (last + 2 < j && text.isSymbol(last + 1, ".") && isNameToken(toks[size_t(last + 2)])) {
                last += 2;
                dotted += "." + identifierName(sql, toks[size_t(last)]);
            }
            const QString oracleName = QString::fromStdString(dotted);
            const ServerModel::Routine* routine = routines.find(dotted);
            if (!routine)
                plsError(sql, first.begin, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(oracleName));
            if (!routine->procedure)
                plsError(sql, first.begin,
                         QStringLiteral("PLS-00221: '%1' is not a procedure or is undefined").arg(routineShortName(*routine)));
            int argCount = 0;
            std::string call = routine->sqlName.toStdString();
            if (last + 1 < j) {
                const Token& open = toks[size_t(last + 1)];
                if (!text.isSymbol(last + 1, "(") || open.match != j - 1)
                    plsError(sql, open.begin, QStringLiteral("PLS-00103: Encountered an unexpected symbol"));
                Outline outline;
                const std::vector<Expr*> args = parseArguments(text, routines, outline, last + 2, j - 1);
                argCount = int(args.size());
                typeExpressions(text, outline, args, columns, binds);
                PassContext context{text, outline, edits, routines};
                runPasses(context);
                call += edits.render(open.begin, toks[size_t(j - 1)].end);
            } else {
                call += "()";
            }
            if (routine->argCount >= 0 && argCount != routine->argCount)
                plsError(sql, first.begin,
                         QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'")
                             .arg(routineShortName(*routine)));
            out.statements.push_back("SELECT " + call);
        } else {
            const QString symbol = first.kind == TokenKind::Word
                ? QString::fromStdString(upperAscii(tokenText(sql, first)))
                : QStringLiteral("?");
            plsError(sql, first.begin, QStringLiteral("PLS-00103: Encountered the symbol \"%1\"").arg(symbol));
        }
        i = j + 1;
    }
}

} // namespace db::sqlite::dialect
