#include "../../../SqlQuoting.h"
#include "Passes.h"
#include <QString>

// Names SQLite knows otherwise: a package member or schema function becomes the name its routine
// is registered under (a bare zero-argument member gets its parentheses), SYSDATE and USER become
// functions, parameters are written in lower case as they are bound, '' is Oracle's null, and
// q'[...]' is written as the plain literal SQLite reads.
namespace db::sqlite::dialect {

void renameRoutines(PassContext& c)
{
    for (Expr& x : c.outline.exprs) {
        switch (x.kind) {
        case Expr::Kind::Bind: {
            const std::string_view text = c.text.text(x.b);
            const std::string lower = QString::fromUtf8(text.data(), int(text.size())).toLower().toStdString();
            if (lower != text)
                c.replaceTokens(x.b, x.b + 1, lower);
            break;
        }
        case Expr::Kind::String:
        case Expr::Kind::DateLiteral: {
            const int tok = x.kind == Expr::Kind::String ? x.b : x.b + 1;
            const Token& literal = c.text.toks[size_t(tok)];
            if (c.text.sql[size_t(literal.begin)] != '\'') {
                const std::string value = stringValue(c.text.sql, literal);
                c.replaceTokens(tok, tok + 1, sqlStringLiteral(QString::fromStdString(value)).toStdString());
            }
            break;
        }
        case Expr::Kind::Null:
            if (c.text.toks[size_t(x.b)].kind == TokenKind::String)
                c.replaceTokens(x.b, x.b + 1, "NULL");
            break;
        case Expr::Kind::Name:
            if (x.pseudo == Expr::Pseudo::Sysdate)
                c.replaceTokens(x.b, x.e, "ORA_SYSDATE()");
            else if (x.pseudo == Expr::Pseudo::User)
                c.replaceTokens(x.b, x.e, "ORA_USER()");
            else if (x.pseudo == Expr::Pseudo::Routine)
                c.replaceTokens(x.partToks.front(), x.partToks.back() + 1, x.routine->sqlName.toStdString() + "()");
            break;
        case Expr::Kind::Call:
            if (x.routine)
                c.replaceTokens(x.partToks.front(), x.partToks.back() + 1, x.routine->sqlName.toStdString());
            break;
        default:
            break;
        }
    }
}

} // namespace db::sqlite::dialect
