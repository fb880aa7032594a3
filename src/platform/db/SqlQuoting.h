#pragma once
#include <QString>

namespace db {

// A value typed by the user, as an SQL string literal: 'it''s'.
QString sqlStringLiteral(const QString& value);

// Oracle's alternative quoting, q'[It's]': the delimiter that closes a literal opened by `open`.
// [ { ( < close with their partners, any other character with itself.
inline char32_t closingQuoteDelimiter(char32_t open)
{
    switch (open) {
    case U'[':
        return U']';
    case U'{':
        return U'}';
    case U'(':
        return U')';
    case U'<':
        return U'>';
    default:
        return open;
    }
}

// Blanks cannot delimit such a literal.
inline bool isQuoteDelimiter(char32_t c)
{
    return c != U' ' && c != U'\t' && c != U'\n' && c != U'\r' && c != U'\'';
}

// A column name taken from a result set, as a quoted identifier: "Descrição", "a""b".
QString sqlQuotedIdentifier(const QString& name);

} // namespace db
