#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace db::sqlite {

// Tokens of an Oracle statement over its UTF-8 text. Blanks and comments are not tokens;
// they stay in the text between the tokens' byte ranges, so a rewrite that replaces only
// token ranges keeps them.
enum class TokenKind {
    Word,     // identifier or keyword, unquoted
    Quoted,   // "identifier"
    String,   // 'text', or q'[text]' with any delimiter Oracle takes
    Number,
    Param,    // :name or :1
    Symbol,   // punctuation and operators: ( ) , . ; || <= >= <> != ^= := => and single characters
};

struct Token {
    TokenKind kind;
    int begin;       // byte offsets into the text
    int end;
    int match = -1;  // for a parenthesis, the index of its partner
};

struct Lexed {
    std::vector<Token> tokens;
    // Set when a literal, quoted identifier or comment runs to the end of the text.
    bool unterminated = false;
};

Lexed tokenize(std::string_view sql);

// Case-insensitive comparison of a token's text with an upper-case ASCII word or symbol.
bool tokenIs(std::string_view sql, const Token& t, std::string_view upperText);

// A name: a word or a quoted identifier.
inline bool isNameToken(const Token& t)
{
    return t.kind == TokenKind::Word || t.kind == TokenKind::Quoted;
}

inline std::string_view tokenText(std::string_view sql, const Token& t)
{
    return sql.substr(size_t(t.begin), size_t(t.end - t.begin));
}

// Upper-case ASCII copy (identifiers and keywords; other bytes stay).
std::string upperAscii(std::string_view s);

// What a String token stands for: its doubled quotes single, or the inside of q'[...]'.
std::string stringValue(std::string_view sql, const Token& t);

// The name an identifier token stands for: upper-cased when unquoted, as written when quoted.
std::string identifierName(std::string_view sql, const Token& t);

} // namespace db::sqlite
