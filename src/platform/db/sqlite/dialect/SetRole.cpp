#include "SetRole.h"
#include "../../DbError.h"

namespace db::sqlite::dialect {

namespace {

bool isSymbol(std::string_view sql, const Token& t, std::string_view s)
{
    return t.kind == TokenKind::Symbol && tokenIs(sql, t, s);
}

bool isWordToken(std::string_view sql, const Token& t, std::string_view w)
{
    return t.kind == TokenKind::Word && tokenIs(sql, t, w);
}

} // namespace

RewrittenSql setRole(std::string_view sql, const std::vector<Token>& toks)
{
    RewrittenSql out;
    out.kind = RewrittenSql::Kind::SetRole;
    out.sensitive = true;
    int n = int(toks.size());
    if (isSymbol(sql, toks[size_t(n - 1)], ";"))
        --n;
    const DbError invalid(QStringLiteral("ORA-00922: missing or invalid option"));
    int i = 2;
    if (i >= n)
        throw invalid;
    if (i + 1 == n && isWordToken(sql, toks[size_t(i)], "NONE"))
        return out;
    for (;;) {
        if (i >= n || !isNameToken(toks[size_t(i)]))
            throw invalid;
        RewrittenSql::Role role;
        role.name = QString::fromStdString(identifierName(sql, toks[size_t(i)]));
        ++i;
        if (i < n && isWordToken(sql, toks[size_t(i)], "IDENTIFIED")) {
            const DbError noPassword(
                QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role.name));
            ++i;
            if (i >= n || !isWordToken(sql, toks[size_t(i)], "BY"))
                throw noPassword;
            ++i;
            int j = i;
            while (j < n && !isSymbol(sql, toks[size_t(j)], ","))
                ++j;
            if (j == i)
                throw noPassword;
            if (j == i + 1 && toks[size_t(i)].kind == TokenKind::Quoted) {
                role.password = QString::fromStdString(identifierName(sql, toks[size_t(i)]));
            } else {
                const std::string_view raw = sql.substr(size_t(toks[size_t(i)].begin),
                                                        size_t(toks[size_t(j - 1)].end - toks[size_t(i)].begin));
                role.password = QString::fromUtf8(raw.data(), int(raw.size()));
            }
            i = j;
        }
        out.roles.push_back(role);
        if (i == n)
            break;
        if (!isSymbol(sql, toks[size_t(i)], ","))
            throw invalid;
        ++i;
    }
    return out;
}

} // namespace db::sqlite::dialect
