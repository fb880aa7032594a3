#include "SqlLexer.h"
#include "platform/db/SqlQuoting.h"

namespace db::sqlite {

namespace {

bool isWordStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool isWordChar(unsigned char c)
{
    return isWordStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Bytes of the UTF-8 character that starts at `k` (a stray byte counts as one).
int characterLength(std::string_view sql, size_t k)
{
    size_t len = 1;
    if (static_cast<unsigned char>(sql[k]) >= 0xC0)
        while (k + len < sql.size() && (static_cast<unsigned char>(sql[k + len]) & 0xC0) == 0x80)
            ++len;
    return int(len);
}

// q'<d>...<d>' from its q: where it ends, or npos when it is not closed or <d> is a blank.
size_t alternativeQuoteEnd(std::string_view sql, size_t q)
{
    const size_t open = q + 2;
    if (open >= sql.size())
        return std::string_view::npos;
    const int len = characterLength(sql, open);
    const std::string_view delimiter = sql.substr(open, size_t(len));
    if (len == 1 && !isQuoteDelimiter(char32_t(static_cast<unsigned char>(delimiter[0]))))
        return std::string_view::npos;
    std::string close(delimiter);
    if (len == 1)
        close = std::string(1, char(closingQuoteDelimiter(char32_t(static_cast<unsigned char>(delimiter[0])))));
    close += '\'';
    const size_t at = sql.find(close, open + size_t(len));
    return at == std::string_view::npos ? at : at + close.size();
}

} // namespace

Lexed tokenize(std::string_view sql)
{
    Lexed out;
    auto& toks = out.tokens;
    std::vector<int> open;   // indices of unmatched '('
    const int n = int(sql.size());
    int i = 0;
    auto at = [&](int k) -> unsigned char { return k < n ? static_cast<unsigned char>(sql[size_t(k)]) : 0; };

    while (i < n) {
        const unsigned char c = at(i);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (c == '-' && at(i + 1) == '-') {
            while (i < n && at(i) != '\n')
                ++i;
            continue;
        }
        if (c == '/' && at(i + 1) == '*') {
            const size_t close = sql.find("*/", size_t(i) + 2);
            if (close == std::string_view::npos) {
                out.unterminated = true;
                i = n;
            } else {
                i = int(close) + 2;
            }
            continue;
        }
        const int start = i;
        if ((c == 'q' || c == 'Q') && at(i + 1) == '\'') {
            const size_t end = alternativeQuoteEnd(sql, size_t(i));
            if (end == std::string_view::npos)
                out.unterminated = true;
            i = end == std::string_view::npos ? n : int(end);
            toks.push_back({TokenKind::String, start, i});
            continue;
        }
        if (c == '\'' || c == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (at(i) == c) {
                    if (at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed)
                out.unterminated = true;
            toks.push_back({c == '\'' ? TokenKind::String : TokenKind::Quoted, start, i});
            continue;
        }
        if (isWordStart(c)) {
            while (i < n && isWordChar(at(i)))
                ++i;
            toks.push_back({TokenKind::Word, start, i});
            continue;
        }
        if (isDigit(c) || (c == '.' && isDigit(at(i + 1)))) {
            while (isDigit(at(i)))
                ++i;
            if (at(i) == '.' && at(i + 1) != '.') {
                ++i;
                while (isDigit(at(i)))
                    ++i;
            }
            if ((at(i) == 'e' || at(i) == 'E')
                && (isDigit(at(i + 1)) || ((at(i + 1) == '+' || at(i + 1) == '-') && isDigit(at(i + 2))))) {
                i += 2;
                while (isDigit(at(i)))
                    ++i;
            }
            toks.push_back({TokenKind::Number, start, i});
            continue;
        }
        if (c == ':' && isWordChar(at(i + 1)) && !(start > 0 && (isWordChar(at(start - 1)) || at(start - 1) == ':'))) {
            ++i;
            while (i < n && isWordChar(at(i)))
                ++i;
            toks.push_back({TokenKind::Param, start, i});
            continue;
        }
        static const char* const pairs[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>"};
        int len = 1;
        for (const char* p : pairs)
            if (at(i) == static_cast<unsigned char>(p[0]) && at(i + 1) == static_cast<unsigned char>(p[1]))
                len = 2;
        // A multi-byte character outside a literal is kept whole.
        if (len == 1 && c >= 0x80)
            while (i + len < n && (at(i + len) & 0xC0) == 0x80)
                ++len;
        i += len;
        toks.push_back({TokenKind::Symbol, start, i});
        if (len == 1 && c == '(') {
            open.push_back(int(toks.size()) - 1);
        } else if (len == 1 && c == ')' && !open.empty()) {
            toks[size_t(open.back())].match = int(toks.size()) - 1;
            toks.back().match = open.back();
            open.pop_back();
        }
    }
    return out;
}

bool tokenIs(std::string_view sql, const Token& t, std::string_view upperText)
{
    if (size_t(t.end - t.begin) != upperText.size())
        return false;
    for (size_t k = 0; k < upperText.size(); ++k) {
        char ch = sql[size_t(t.begin) + k];
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
        if (ch != upperText[k])
            return false;
    }
    return true;
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    return out;
}

std::string stringValue(std::string_view sql, const Token& t)
{
    const std::string_view text = tokenText(sql, t);
    if (text.size() > 2 && (text[0] == 'q' || text[0] == 'Q')) {
        const size_t first = 2 + size_t(characterLength(sql, size_t(t.begin) + 2));
        const size_t last = text.size() - 1 - (first - 2);   // the closing delimiter is as long
        return first < last ? std::string(text.substr(first, last - first)) : std::string();
    }
    std::string out;
    for (size_t k = 1; k + 1 < text.size(); ++k) {
        out += text[k];
        if (text[k] == '\'' && text[k + 1] == '\'')
            ++k;
    }
    return out;
}

std::string identifierName(std::string_view sql, const Token& t)
{
    const std::string_view text = tokenText(sql, t);
    if (t.kind != TokenKind::Quoted)
        return upperAscii(text);
    std::string out;
    for (size_t k = 1; k + 1 < text.size(); ++k) {
        out += text[k];
        if (text[k] == '"' && k + 1 < text.size() - 1 && text[k + 1] == '"')
            ++k;
    }
    return out;
}

} // namespace db::sqlite
