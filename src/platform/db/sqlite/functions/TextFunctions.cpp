// Oracle's character functions. Oracle has no empty text: '' is null in every argument and
// every result. Positions and lengths count characters (code points), as in AL32UTF8. Also the
// collation ORA_BLANK_PADDED, Oracle's comparison of CHAR values and text literals.
#include "Catalogue.h"
#include "FunctionSupport.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "Utf8Text.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace db::sqlite {

namespace {

std::u32string charsOf(const QString& text)
{
    std::u32string out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else {
            out += char32_t(c.unicode());
        }
    }
    return out;
}

QString textFrom(const std::u32string& chars)
{
    return QString::fromUcs4(chars.data(), qsizetype(chars.size()));
}

std::u32string charsArg(sqlite3_value* v, const ServerSession& s)
{
    return charsOf(textOf(v, s));
}

void resultChars(sqlite3_context* ctx, const std::u32string& chars)
{
    resultText(ctx, textFrom(chars));
}

// A count of characters asked for, cut to its whole part and to what a text can hold.
qsizetype countOf(sqlite3_value* v, const ServerSession& s)
{
    return qsizetype(std::clamp(wholeOf(v, s), -1e7, 1e7));
}

void length(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
    else
        sqlite3_result_int64(ctx, sqlite3_int64(charsArg(argv[0], session(ctx)).size()));
}

// A scratch buffer per argument position, kept between calls so that a row's text costs no
// allocation once the buffers have grown; one grown past a row's usual texts is let go.
std::string& scratch(int slot)
{
    thread_local std::string buffers[3];
    std::string& b = buffers[slot];
    if (b.capacity() > (size_t(1) << 16))
        std::string().swap(b);
    b.clear();
    return b;
}

// LPAD and RPAD: padded to the length, or cut to it when longer.
template <bool Left>
void pad(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    const qsizetype length = countOf(argv[1], s);
    if (length < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string& text = scratch(0);
    std::string& padding = scratch(1);
    if (appendUtf8Text(text, argv[0], s) && (argc < 3 ? (padding = " ", true) : appendUtf8Text(padding, argv[2], s))) {
        const size_t wanted = size_t(length);
        const size_t chars = utf8Length(text);
        if (chars >= wanted) {
            resultUtf8(ctx, std::string_view(text).substr(0, utf8Offset(text, wanted)));
            return;
        }
        const size_t padChars = utf8Length(padding);
        const size_t missing = wanted - chars;
        std::string& out = scratch(2);
        if (!Left)
            out += text;
        for (size_t n = missing / padChars; n > 0; --n)
            out += padding;
        out.append(padding, 0, utf8Offset(padding, missing % padChars));
        if (Left)
            out += text;
        resultUtf8(ctx, out);
        return;
    }
    const std::u32string chars = charsArg(argv[0], s);
    if (qsizetype(chars.size()) >= length) {
        resultChars(ctx, chars.substr(0, size_t(length)));
        return;
    }
    const std::u32string fillWith = argc > 2 ? charsArg(argv[2], s) : std::u32string(1, U' ');
    std::u32string fill;
    while (fill.size() < size_t(length) - chars.size())
        fill += fillWith;
    fill.resize(size_t(length) - chars.size());
    resultChars(ctx, Left ? fill + chars : chars + fill);
}

// SUBSTR counts characters from 1; a start of 0 counts as 1, a negative one from the end.
void substr(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    std::string& bytes = scratch(0);
    const bool utf8 = appendUtf8Text(bytes, argv[0], s);
    const std::u32string chars = utf8 ? std::u32string() : charsArg(argv[0], s);
    const qsizetype size = utf8 ? qsizetype(utf8Length(bytes)) : qsizetype(chars.size());
    qsizetype start = countOf(argv[1], s);
    if (start == 0)
        start = 1;
    if (start < 0)
        start += size + 1;
    if (start < 1 || start > size) {
        sqlite3_result_null(ctx);
        return;
    }
    size_t count = std::u32string::npos;
    if (argc > 2) {
        const qsizetype wanted = countOf(argv[2], s);
        if (wanted < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        count = size_t(wanted);
    }
    if (!utf8) {
        resultChars(ctx, chars.substr(size_t(start - 1), count));
        return;
    }
    const size_t from = utf8Offset(bytes, size_t(start - 1));
    const size_t to = count >= size_t(size) ? bytes.size() : utf8Offset(bytes, size_t(start - 1) + count);
    resultUtf8(ctx, std::string_view(bytes).substr(from, to - from));
}

// INSTR(string, substring[, position[, occurrence]]): a negative position counts from the end
// and searches backward; matches may overlap; 0 when not found.
void instr(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    const std::u32string text = charsArg(argv[0], s);
    const std::u32string wanted = charsArg(argv[1], s);
    const qsizetype position = argc > 2 ? countOf(argv[2], s) : 1;
    const double occurrence = argc > 3 ? wholeOf(argv[3], s) : 1;
    if (occurrence < 1)
        throw DbError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
    const qsizetype size = qsizetype(text.size());
    const qsizetype step = position > 0 ? 1 : -1;
    qsizetype at = position > 0 ? position - 1 : size + position;
    double found = 0;
    for (; position != 0 && at >= 0 && at < size; at += step) {
        if (text.compare(size_t(at), wanted.size(), wanted) == 0 && ++found == occurrence) {
            sqlite3_result_int64(ctx, at + 1);
            return;
        }
    }
    sqlite3_result_int64(ctx, 0);
}

// REPLACE(string, search[, replacement]): a null search leaves the string, a null
// replacement removes what was searched.
void replace(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString text = textOf(argv[0], s);
    if (!isNull(argv[1]))
        text.replace(textOf(argv[1], s), argc > 2 ? textOf(argv[2], s) : QString());
    resultText(ctx, text);
}

// LTRIM and RTRIM remove from one end every character of the set (a blank by default).
template <bool Left, bool Right>
void trimSet(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    const std::u32string text = charsArg(argv[0], s);
    const std::u32string set = argc > 1 ? charsArg(argv[1], s) : std::u32string(1, U' ');
    size_t begin = 0;
    size_t end = text.size();
    while (Left && begin < end && set.find(text[begin]) != std::u32string::npos)
        ++begin;
    while (Right && end > begin && set.find(text[end - 1]) != std::u32string::npos)
        --end;
    resultChars(ctx, text.substr(begin, end - begin));
}

// ORA_TRIM(string[, character]): TRIM BOTH of one character.
void trimBoth(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    if (argc > 1 && charsArg(argv[1], session(ctx)).size() != 1)
        throw DbError(QStringLiteral("ORA-30001: trim set should have only one character"));
    trimSet<true, true>(ctx, argc, argv);
}

template <bool Upper>
void letterCase(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const QString text = textOf(argv[0], session(ctx));
    resultText(ctx, Upper ? text.toUpper() : text.toLower());
}

// INITCAP: each word's first letter upper-case, the rest lower-case; words are runs of
// letters and digits.
void initcap(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    QString text = textOf(argv[0], session(ctx)).toLower();
    bool wordStart = true;
    for (QChar& c : text) {
        if (wordStart)
            c = c.toUpper();
        wordStart = !c.isLetterOrNumber();
    }
    resultText(ctx, text);
}

// CONCAT and || (ORA_CONCAT): a null is empty text, numbers are written as Oracle writes
// them; all empty is null.
void concat(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    std::string& bytes = scratch(0);
    int taken = 0;
    while (taken < argc && appendUtf8Text(bytes, argv[taken], s))
        ++taken;
    if (taken == argc) {
        resultUtf8(ctx, bytes);
        return;
    }
    QString out;
    for (int i = 0; i < argc; ++i)
        out += textOf(argv[i], s);
    resultText(ctx, out);
}

// TRANSLATE(string, from, to): each character of `from` becomes the one at its place in `to`,
// or goes when `to` is shorter.
void translate(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    const std::u32string text = charsArg(argv[0], s);
    const std::u32string from = charsArg(argv[1], s);
    const std::u32string to = charsArg(argv[2], s);
    std::u32string out;
    for (const char32_t c : text) {
        const size_t at = from.find(c);
        if (at == std::u32string::npos)
            out += c;
        else if (at < to.size())
            out += to[at];
    }
    resultChars(ctx, out);
}

// CHR and ASCII work on the database character set, AL32UTF8: a character's code is the
// number its UTF-8 bytes spell.
void chr(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const double code = wholeOf(argv[0], session(ctx));
    if (code < 0 || code > 4294967295.0)
        throw DbError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(code, 0, 'f', 0));
    quint32 n = quint32(code);
    std::string bytes;
    do {
        bytes.insert(bytes.begin(), char(n & 0xff));
        n >>= 8;
    } while (n);
    sqlite3_result_text64(ctx, bytes.data(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void ascii(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const QString text = textOf(argv[0], session(ctx));
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    sqlite3_int64 code = 0;
    for (const char byte : text.left(first).toUtf8())
        code = code * 256 + static_cast<unsigned char>(byte);
    sqlite3_result_int64(ctx, code);
}

// Blank-padded comparison: the shorter value compares as if blanks filled it to the longer's
// length; otherwise byte by byte, which in UTF-8 is code point order (NLS_COMP BINARY).
int compareBlankPadded(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const int common = std::min(lengthA, lengthB);
    for (int i = 0; i < common; ++i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    for (int i = common; i < lengthA; ++i)
        if (x[i] != ' ')
            return x[i] < ' ' ? -1 : 1;
    for (int i = common; i < lengthB; ++i)
        if (y[i] != ' ')
            return y[i] < ' ' ? 1 : -1;
    return 0;
}

} // namespace

void registerTextCollations(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "ORA_BLANK_PADDED", SQLITE_UTF8, nullptr, compareBlankPadded, nullptr);
}

void textFunctions(Builtins& out)
{
    using R = Builtin::Result;
    out.push_back(scalar("LENGTH", R::Number, 1, 1, guarded<length>, {0}));
    out.push_back(scalar("LPAD", R::Text, 2, 3, guarded<pad<true>>, {0, 2}));
    out.push_back(scalar("RPAD", R::Text, 2, 3, guarded<pad<false>>, {0, 2}));
    out.push_back(keepingChar(scalar("SUBSTR", R::Text, 2, 3, guarded<substr>, {0})));
    out.push_back(scalar("REPLACE", R::Text, 2, 3, guarded<replace>, {0, 1, 2}));
    out.push_back(scalar("INSTR", R::Number, 2, 4, guarded<instr>, {0, 1}));
    out.push_back(scalar("LTRIM", R::Text, 1, 2, guarded<trimSet<true, false>>, {0, 1}));
    out.push_back(scalar("RTRIM", R::Text, 1, 2, guarded<trimSet<false, true>>, {0, 1}));
    // TRIM's own syntax (TRIM(LEADING 'x' FROM y)) is read by the front end, which calls these.
    out.push_back(internal("ORA_TRIM", R::Text, 1, 2, guarded<trimBoth>));
    out.push_back(internal("TRIM", R::Text, 1, 1, guarded<trimBoth>));
    out.push_back(keepingChar(scalar("UPPER", R::Text, 1, 1, guarded<letterCase<true>>, {0})));
    out.push_back(keepingChar(scalar("LOWER", R::Text, 1, 1, guarded<letterCase<false>>, {0})));
    out.push_back(keepingChar(scalar("INITCAP", R::Text, 1, 1, guarded<initcap>, {0})));
    out.push_back(scalar("CONCAT", R::Text, 2, 2, guarded<concat>, {0, 1}));
    out.push_back(internal("ORA_CONCAT", R::Text, 0, -1, guarded<concat>));
    out.push_back(scalar("TRANSLATE", R::Text, 3, 3, guarded<translate>, {0, 1, 2}));
    out.push_back(scalar("CHR", R::Text, 1, 1, guarded<chr>));
    out.push_back(scalar("ASCII", R::Number, 1, 1, guarded<ascii>, {0}));
}

} // namespace db::sqlite
