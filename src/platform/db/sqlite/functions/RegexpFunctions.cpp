// Oracle's regular expression functions and the REGEXP_LIKE condition. Positions count
// characters (code points) from 1, as SUBSTR and INSTR do; '' is null in every argument but the
// match parameter, where null means none given.
#include "Catalogue.h"
#include "FunctionSupport.h"
#include "RegexpPattern.h"
#include <QRegularExpressionMatch>
#include <algorithm>

namespace db::sqlite {

namespace {

// The UTF-16 index of character `n` (0-based), or past the end when the text is shorter.
qsizetype indexOfChar(const QString& text, qint64 n)
{
    qsizetype at = 0;
    for (; n > 0 && at < text.size(); --n)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    return n > 0 ? text.size() + 1 : at;
}

// Characters before a UTF-16 index.
qint64 charsBefore(const QString& text, qsizetype index)
{
    qint64 chars = 0;
    for (qsizetype k = 0; k < index; ++k)
        if (!text.at(k).isLowSurrogate() || k == 0 || !text.at(k - 1).isHighSurrogate())
            ++chars;
    return chars;
}

// A whole-number argument that must be at least `least` (ORA-01428 otherwise).
qint64 countAtLeast(sqlite3_value* v, const ServerSession& s, qint64 least)
{
    const double n = wholeOf(v, s);
    if (n < double(least))
        throw DbError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(n, 0, 'f', 0));
    return qint64(std::min(n, 1e15));
}

// The arguments every function reads: source, pattern, position, occurrence, match parameter.
struct RegexpSearch {
    QString text;
    const OracleRegexp* regexp = nullptr;
    qsizetype from = 0;       // UTF-16 index of the position; past the end when the text is shorter
    qint64 occurrence = 1;
};

// Reads the search; false, with a null result, when a value it needs is null. Argument indexes
// of -1 are not taken by the function.
bool readSearch(sqlite3_context* ctx, int argc, Args argv, int positionAt, int occurrenceAt, int parameterAt,
                qint64 leastOccurrence, RegexpSearch& out)
{
    const ServerSession& s = session(ctx);
    for (const int k : {0, 1, positionAt, occurrenceAt}) {
        if (k >= 0 && k < argc && isNull(argv[k])) {
            sqlite3_result_null(ctx);
            return false;
        }
    }
    auto given = [argc](int k) { return k >= 0 && k < argc; };
    const QString parameter = given(parameterAt) && !isNull(argv[parameterAt]) ? textOf(argv[parameterAt], s) : QString();
    out.regexp = &cachedOracleRegexp(textOf(argv[1], s), parameter);
    out.text = textOf(argv[0], s);
    out.from = given(positionAt) ? indexOfChar(out.text, countAtLeast(argv[positionAt], s, 1) - 1) : 0;
    out.occurrence = given(occurrenceAt) ? countAtLeast(argv[occurrenceAt], s, leastOccurrence) : 1;
    return true;
}

// Where the search goes on after a match: its end, or one character further after an empty one.
qsizetype searchOnFrom(const QString& text, const QRegularExpressionMatch& m)
{
    const qsizetype end = m.capturedEnd();
    if (end > m.capturedStart())
        return end;
    return end + (end < text.size() && text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1);
}

// The occurrence asked for, each searched from the end of the one before.
QRegularExpressionMatch nthMatch(const RegexpSearch& s)
{
    qsizetype from = s.from;
    for (qint64 left = s.occurrence; from <= s.text.size();) {
        QRegularExpressionMatch m = s.regexp->re.match(s.text, from);
        if (!m.hasMatch() || --left == 0)
            return m;
        from = searchOnFrom(s.text, m);
    }
    return {};
}

// A subexpression argument, 0 to 9; null gives a null result.
bool readSubexpression(sqlite3_context* ctx, int argc, Args argv, int at, qint64& out)
{
    out = 0;
    if (at >= argc)
        return true;
    if (isNull(argv[at])) {
        sqlite3_result_null(ctx);
        return false;
    }
    out = countAtLeast(argv[at], session(ctx), 0);
    if (out > 9)
        throw DbError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(out));
    return true;
}

// REGEXP_LIKE(source, pattern[, match_parameter])
void regexpLike(sqlite3_context* ctx, int argc, Args argv)
{
    RegexpSearch s;
    if (!readSearch(ctx, argc, argv, -1, -1, 2, 1, s))
        return;
    sqlite3_result_int(ctx, s.regexp->re.match(s.text).hasMatch() ? 1 : 0);
}

// REGEXP_SUBSTR(source, pattern[, position[, occurrence[, match_parameter[, subexpr]]]])
void regexpSubstr(sqlite3_context* ctx, int argc, Args argv)
{
    RegexpSearch s;
    qint64 group = 0;
    if (!readSearch(ctx, argc, argv, 2, 3, 4, 1, s) || !readSubexpression(ctx, argc, argv, 5, group))
        return;
    const QRegularExpressionMatch m = nthMatch(s);
    if (!m.hasMatch() || group > s.regexp->subexpressions) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, m.captured(int(group)));
}

// REGEXP_INSTR(source, pattern[, position[, occurrence[, return_option[, match_parameter[, subexpr]]]]]):
// the match's first character, or with a return option of 1 the one after it; 0 when none.
void regexpInstr(sqlite3_context* ctx, int argc, Args argv)
{
    RegexpSearch s;
    qint64 group = 0;
    if (!readSearch(ctx, argc, argv, 2, 3, 5, 1, s) || !readSubexpression(ctx, argc, argv, 6, group))
        return;
    qint64 option = 0;
    if (argc > 4) {
        if (isNull(argv[4])) {
            sqlite3_result_null(ctx);
            return;
        }
        option = countAtLeast(argv[4], session(ctx), 0);
    }
    const QRegularExpressionMatch m = nthMatch(s);
    if (!m.hasMatch() || group > s.regexp->subexpressions || m.capturedStart(int(group)) < 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const qsizetype at = option == 0 ? m.capturedStart(int(group)) : m.capturedEnd(int(group));
    sqlite3_result_int64(ctx, charsBefore(s.text, at) + 1);
}

// REGEXP_COUNT(source, pattern[, position[, match_parameter]]): matches that do not overlap.
void regexpCount(sqlite3_context* ctx, int argc, Args argv)
{
    RegexpSearch s;
    if (!readSearch(ctx, argc, argv, 2, -1, 3, 1, s))
        return;
    qint64 count = 0;
    for (qsizetype from = s.from; from <= s.text.size(); ++count) {
        const QRegularExpressionMatch m = s.regexp->re.match(s.text, from);
        if (!m.hasMatch())
            break;
        from = searchOnFrom(s.text, m);
    }
    sqlite3_result_int64(ctx, count);
}

// The replacement with \1..\9 as what those subexpressions matched and \\ as one backslash.
void appendReplacement(QString& out, const QString& replacement, const QRegularExpressionMatch& m)
{
    for (qsizetype k = 0; k < replacement.size(); ++k) {
        const QChar c = replacement.at(k);
        const QChar next = k + 1 < replacement.size() ? replacement.at(k + 1) : QChar();
        if (c == QLatin1Char('\\') && next >= QLatin1Char('1') && next <= QLatin1Char('9')) {
            out += m.captured(next.unicode() - '0');
            ++k;
        } else if (c == QLatin1Char('\\') && next == QLatin1Char('\\')) {
            out += c;
            ++k;
        } else {
            out += c;
        }
    }
}

// REGEXP_REPLACE(source, pattern[, replace_string[, position[, occurrence[, match_parameter]]]]):
// an occurrence of 0 replaces every match; a null pattern leaves the source, a null
// replacement removes what matched.
void regexpReplace(sqlite3_context* ctx, int argc, Args argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNull(argv[1])) {
        bool nullNumber = false;
        for (int k = 3; k < std::min(argc, 5); ++k)
            nullNumber = nullNumber || isNull(argv[k]);
        if (nullNumber)
            sqlite3_result_null(ctx);
        else
            resultText(ctx, textOf(argv[0], session(ctx)));
        return;
    }
    RegexpSearch s;
    if (!readSearch(ctx, argc, argv, 3, 4, 5, 0, s))
        return;
    if (argc < 5)
        s.occurrence = 0;
    const QString replacement = argc > 2 ? textOf(argv[2], session(ctx)) : QString();
    if (s.from > s.text.size()) {
        resultText(ctx, s.text);
        return;
    }
    QString out = s.text.left(s.from);
    qsizetype from = s.from;
    qint64 seen = 0;
    while (from <= s.text.size()) {
        const QRegularExpressionMatch m = s.regexp->re.match(s.text, from);
        if (!m.hasMatch())
            break;
        ++seen;
        const bool replaced = s.occurrence == 0 || seen == s.occurrence;
        out += QStringView(s.text).mid(from, (replaced ? m.capturedStart() : m.capturedEnd()) - from);
        if (replaced)
            appendReplacement(out, replacement, m);
        const qsizetype next = searchOnFrom(s.text, m);
        out += QStringView(s.text).mid(m.capturedEnd(), std::min(next, s.text.size()) - m.capturedEnd());
        from = next;
        if (seen == s.occurrence)
            break;
    }
    if (from < s.text.size())
        out += QStringView(s.text).mid(from);
    resultText(ctx, out);
}

} // namespace

void regexpFunctions(Builtins& out)
{
    using R = Builtin::Result;
    Builtin like = scalar("REGEXP_LIKE", R::Number, 2, 3, guarded<regexpLike>, {0, 1, 2});
    like.condition = true;
    out.push_back(std::move(like));
    out.push_back(scalar("REGEXP_SUBSTR", R::Text, 2, 6, guarded<regexpSubstr>, {0, 1, 4}));
    out.push_back(scalar("REGEXP_INSTR", R::Number, 2, 7, guarded<regexpInstr>, {0, 1, 5}));
    out.push_back(scalar("REGEXP_REPLACE", R::Text, 2, 6, guarded<regexpReplace>, {0, 1, 2, 5}));
    out.push_back(scalar("REGEXP_COUNT", R::Number, 2, 4, guarded<regexpCount>, {0, 1, 3}));
}

} // namespace db::sqlite
