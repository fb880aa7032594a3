#include "Passes.h"
#include <QString>

// Names SQLite knows otherwise: a package member or schema function becomes the name its routine
// is registered under (a bare zero-argument member gets its parentheses), SYSDATE and USER become
// functions, parameters are written in lower case as they are bound, and '' is Oracle's null.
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
