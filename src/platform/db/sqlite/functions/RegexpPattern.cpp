#include "RegexpPattern.h"
#include "platform/db/DbError.h"
#include <algorithm>
#include <array>
#include <memory>

namespace db::sqlite {

namespace {

[[noreturn]] void refusePattern(const char* message)
{
    throw DbError(QString::fromLatin1(message));
}

[[noreturn]] void refuseUnimplemented(const QString& what)
{
    throw DbError(QStringLiteral("ORA-03001: unimplemented feature: %1 in a regular expression").arg(what));
}

struct MatchOptions {
    bool caseless = false;
    bool dotAll = false;
    bool multiline = false;
    bool blanksIgnored = false;
};

MatchOptions matchOptionsOf(const QString& matchParameter)
{
    MatchOptions o;
    for (const QChar c : matchParameter) {
        switch (c.unicode()) {
        case 'i':
            o.caseless = true;
            break;
        case 'c':
            o.caseless = false;
            break;
        case 'n':
            o.dotAll = true;
            break;
        case 'm':
            o.multiline = true;
            break;
        case 'x':
            o.blanksIgnored = true;
            break;
        default:
            refusePattern("ORA-01760: illegal argument for function");
        }
    }
    return o;
}

// One character of a bracket expression, escaped where PCRE gives it a meaning there.
QString classChar(QChar c)
{
    if (c == QLatin1Char('\\') || c == QLatin1Char(']') || c == QLatin1Char('[') || c == QLatin1Char('^')
        || c == QLatin1Char('-'))
        return QStringLiteral("\\") + c;
    return QString(c);
}

// [=e=]: the letter and those that are it with a diacritic (é, è, ê, ë), as far as Latin goes.
QString equivalents(QChar base)
{
    QString out = classChar(base);
    for (char16_t u = 0x00C0; u <= 0x024F; ++u) {
        const QString parts = QChar(u).decomposition();
        if (!parts.isEmpty() && parts.at(0) == base)
            out += QChar(u);
    }
    return out;
}

bool isPosixClass(const QString& name)
{
    static const char* const names[] = {"alpha", "digit", "alnum", "space", "punct", "upper",
                                        "lower", "cntrl", "print", "graph", "xdigit", "blank"};
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

class PatternTranslation {
public:
    PatternTranslation(const QString& pattern, const MatchOptions& options) : p_(pattern), o_(options) {}

    QString run(int& subexpressions)
    {
        while (i_ < p_.size())
            step();
        if (depth_ > 0)
            refusePattern("ORA-12725: unmatched parentheses in regular expression");
        if (highestReference_ > groups_)
            refusePattern("ORA-12727: invalid back reference in regular expression");
        subexpressions = groups_;
        return out_;
    }

private:
    void step()
    {
        const QChar c = p_.at(i_);
        const bool quantifier = c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?');
        if (quantifier || c == QLatin1Char('{')) {
            if (c == QLatin1Char('?') && afterQuantifier_ == 1) {
                // *? +? ?? {n}?: the lazy forms of Perl.
                out_ += c;
                ++i_;
                afterQuantifier_ = 2;
                return;
            }
            if (c == QLatin1Char('{') && !interval()) {
                afterQuantifier_ = 0;
                literal(c);
                return;
            }
            if (afterQuantifier_)
                refuseUnimplemented(QStringLiteral("a quantifier of a quantifier"));
            if (quantifier) {
                out_ += c;
                ++i_;
            }
            afterQuantifier_ = 1;
            return;
        }
        afterQuantifier_ = 0;
        if (c.isSpace() && o_.blanksIgnored) {
            ++i_;
            return;
        }
        switch (c.unicode()) {
        case '\\':
            escape();
            return;
        case '[':
            bracket();
            return;
        case '(':
            if (i_ + 1 < p_.size() && p_.at(i_ + 1) == QLatin1Char('?'))
                refuseUnimplemented(QStringLiteral("(?"));
            ++depth_;
            ++groups_;
            out_ += c;
            ++i_;
            return;
        case ')':
            if (depth_ == 0)
                refusePattern("ORA-12725: unmatched parentheses in regular expression");
            --depth_;
            out_ += c;
            ++i_;
            return;
        case '$':
            // POSIX: the end of the text (of a line with m), not also before a last newline.
            out_ += o_.multiline ? QStringLiteral("$") : QStringLiteral("\\z");
            ++i_;
            return;
        case '.':
        case '^':
        case '|':
            out_ += c;
            ++i_;
            return;
        default:
            literal(c);
        }
    }

    void literal(QChar c)
    {
        static const QString special = QStringLiteral("\\^$.|?*+()[]{}#");
        if (special.contains(c) || c.isSpace())
            out_ += QLatin1Char('\\');
        out_ += c;
        ++i_;
    }

    // {n}, {n,} or {n,m} at the read position; false when the brace opens none of them.
    bool interval()
    {
        qsizetype k = i_ + 1;
        auto digits = [&](qint64& value) {
            const qsizetype start = k;
            value = 0;
            while (k < p_.size() && p_.at(k).isDigit() && p_.at(k).unicode() < 128) {
                value = std::min<qint64>(value * 10 + p_.at(k).digitValue(), 1000000);
                ++k;
            }
            return k > start;
        };
        qint64 low = 0;
        qint64 high = -1;
        if (!digits(low))
            return false;
        if (k < p_.size() && p_.at(k) == QLatin1Char(',')) {
            ++k;
            if (!digits(high))
                high = -1;
        } else {
            high = low;
        }
        if (k >= p_.size() || p_.at(k) != QLatin1Char('}'))
            return false;
        if ((high >= 0 && high < low) || low > 65535 || high > 65535)
            refusePattern("ORA-12732: invalid interval value in regular expression");
        out_ += p_.mid(i_, k + 1 - i_);
        i_ = k + 1;
        return true;
    }

    void escape()
    {
        if (i_ + 1 >= p_.size())
            refuseUnimplemented(QStringLiteral("a backslash at the end"));
        const QChar c = p_.at(i_ + 1);
        i_ += 2;
        const char16_t u = c.unicode();
        if (u >= '1' && u <= '9') {
            const int n = u - '0';
            highestReference_ = std::max(highestReference_, n);
            out_ += QStringLiteral("\\g{%1}").arg(n);
        } else if (QStringLiteral("dDwWsSAZz").contains(c)) {
            out_ += QLatin1Char('\\');
            out_ += c;
        } else if (c.isLetterOrNumber()) {
            refuseUnimplemented(QStringLiteral("\\") + c);
        } else {
            --i_;
            literal(c);
        }
    }

    // A bracket expression: a backslash in it is itself, as POSIX has it.
    void bracket()
    {
        out_ += QLatin1Char('[');
        ++i_;
        if (i_ < p_.size() && p_.at(i_) == QLatin1Char('^')) {
            out_ += QLatin1Char('^');
            ++i_;
        }
        bool first = true;
        for (;;) {
            if (i_ >= p_.size())
                refusePattern("ORA-12726: unmatched bracket in regular expression");
            const QChar c = p_.at(i_);
            if (c == QLatin1Char(']') && !first) {
                out_ += c;
                ++i_;
                return;
            }
            const bool atStart = first;
            first = false;
            const QChar kind = i_ + 1 < p_.size() ? p_.at(i_ + 1) : QChar();
            if (c == QLatin1Char('[') && (kind == QLatin1Char(':') || kind == QLatin1Char('=') || kind == QLatin1Char('.'))) {
                const qsizetype close = p_.indexOf(QString(kind) + QLatin1Char(']'), i_ + 2);
                if (close < 0)
                    refusePattern("ORA-12726: unmatched bracket in regular expression");
                const QString name = p_.mid(i_ + 2, close - i_ - 2);
                if (kind == QLatin1Char(':')) {
                    if (!isPosixClass(name))
                        refusePattern("ORA-12729: invalid character class in regular expression");
                    out_ += QStringLiteral("[:") + name + QStringLiteral(":]");
                } else if (kind == QLatin1Char('=')) {
                    if (name.size() != 1)
                        refusePattern("ORA-12730: invalid equivalence class in regular expression");
                    out_ += equivalents(name.at(0));
                } else {
                    if (name.size() != 1)
                        refusePattern("ORA-12731: invalid collation class in regular expression");
                    out_ += classChar(name.at(0));
                }
                i_ = close + 2;
                continue;
            }
            const bool range = c == QLatin1Char('-') && !atStart && i_ + 1 < p_.size() && p_.at(i_ + 1) != QLatin1Char(']');
            out_ += range ? QString(c) : classChar(c);
            ++i_;
        }
    }

    const QString& p_;
    const MatchOptions& o_;
    QString out_;
    qsizetype i_ = 0;
    int depth_ = 0;
    int groups_ = 0;
    int highestReference_ = 0;
    int afterQuantifier_ = 0;   // 1 after a quantifier, 2 after a lazy one
};

// An error of PCRE's that the translation let through, in Oracle's terms.
[[noreturn]] void refuseCompiled(const QString& pcreError)
{
    if (pcreError.contains(QLatin1String("range")))
        refusePattern("ORA-12728: invalid range in regular expression");
    if (pcreError.contains(QLatin1String("reference")) || pcreError.contains(QLatin1String("subpattern")))
        refusePattern("ORA-12727: invalid back reference in regular expression");
    refuseUnimplemented(QStringLiteral("\"%1\"").arg(pcreError));
}

} // namespace

OracleRegexp compileOracleRegexp(const QString& pattern, const QString& matchParameter)
{
    const MatchOptions options = matchOptionsOf(matchParameter);
    // The reference: a pattern "can contain up to 512 bytes".
    if (pattern.toUtf8().size() > 512)
        refusePattern("ORA-12733: regular expression too long");
    OracleRegexp out;
    const QString translated = PatternTranslation(pattern, options).run(out.subexpressions);
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (options.caseless)
        flags |= QRegularExpression::CaseInsensitiveOption;
    if (options.dotAll)
        flags |= QRegularExpression::DotMatchesEverythingOption;
    if (options.multiline)
        flags |= QRegularExpression::MultilineOption;
    out.re = QRegularExpression(translated, flags);
    if (!out.re.isValid())
        refuseCompiled(out.re.errorString());
    return out;
}

const OracleRegexp& cachedOracleRegexp(const QString& pattern, const QString& matchParameter)
{
    struct Entry {
        QString pattern;
        QString matchParameter;
        std::unique_ptr<OracleRegexp> compiled;
    };
    thread_local std::array<Entry, 16> entries;
    thread_local size_t last = 0;
    thread_local size_t next = 0;
    const auto fits = [&](const Entry& e) {
        return e.compiled && e.pattern == pattern && e.matchParameter == matchParameter;
    };
    if (fits(entries[last]))
        return *entries[last].compiled;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (fits(entries[k])) {
            last = k;
            return *entries[k].compiled;
        }
    }
    auto compiled = std::make_unique<OracleRegexp>(compileOracleRegexp(pattern, matchParameter));
    compiled->re.optimize();
    Entry& e = entries[next];
    e = {pattern, matchParameter, std::move(compiled)};
    last = next;
    next = (next + 1) % entries.size();
    return *e.compiled;
}

} // namespace db::sqlite
