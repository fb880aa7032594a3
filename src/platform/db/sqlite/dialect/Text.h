#pragma once
#include "SqlLexer.h"
#include "TextEdits.h"
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace db::sqlite {
class ServerModel;
}

namespace db::sqlite::dialect {

struct Outline;
class Routines;

// The statement's text with its tokens, and the edits the passes make to it.
struct SqlText {
    std::string_view sql;
    const std::vector<Token>& toks;

    int byteBegin(int tok) const { return toks[size_t(tok)].begin; }
    int byteEnd(int tokEnd) const { return toks[size_t(tokEnd - 1)].end; }
    std::string_view text(int tok) const { return tokenText(sql, toks[size_t(tok)]); }
    std::string text(int b, int e) const
    {
        return std::string(sql.substr(size_t(byteBegin(b)), size_t(byteEnd(e) - byteBegin(b))));
    }
    bool isWord(int tok, std::string_view upper) const
    {
        return tok >= 0 && tok < int(toks.size()) && toks[size_t(tok)].kind == TokenKind::Word
            && tokenIs(sql, toks[size_t(tok)], upper);
    }
    bool isSymbol(int tok, std::string_view s) const
    {
        return tok >= 0 && tok < int(toks.size()) && toks[size_t(tok)].kind == TokenKind::Symbol
            && tokenIs(sql, toks[size_t(tok)], s);
    }
};

// What every rewrite pass works on.
struct PassContext {
    const SqlText& text;
    Outline& outline;
    TextEdits& edits;
    const Routines& routines;

    // Replaces the tokens [b, e) by `before` + what they render to + `after`.
    int wrap(int b, int e, const std::string& before, const std::string& after)
    {
        const int from = text.byteBegin(b);
        const int to = text.byteEnd(e);
        return edits.replace(from, to, {TextEdits::text(before), TextEdits::range(from, to), TextEdits::text(after)});
    }
    void replaceTokens(int b, int e, std::string with) { edits.replace(text.byteBegin(b), text.byteEnd(e), std::move(with)); }
};

} // namespace db::sqlite::dialect
