#include "NumberFormat.h"
#include <QHash>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace report {
namespace {

// A magnitude as decimal digits, exactly as it will be rounded and printed.
struct Digits {
    std::string integer;
    std::string fraction;
};

Digits digitsOf(double magnitude)
{
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    const std::string text(buf, result.ptr);
    const auto point = text.find('.');
    if (point == std::string::npos)
        return {text, {}};
    return {text.substr(0, point), text.substr(point + 1)};
}

Digits digitsOf(unsigned long long magnitude) { return {std::to_string(magnitude), {}}; }

void roundTo(Digits& d, int decimals)
{
    if (static_cast<int>(d.fraction.size()) <= decimals)
        return;
    const bool up = d.fraction[static_cast<size_t>(decimals)] >= '5';
    d.fraction.resize(static_cast<size_t>(decimals));
    if (!up)
        return;
    for (auto it = d.fraction.rbegin(); it != d.fraction.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    for (auto it = d.integer.rbegin(); it != d.integer.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    d.integer.insert(d.integer.begin(), '1');
}

bool isZero(const Digits& d)
{
    for (char c : d.integer)
        if (c != '0')
            return false;
    for (char c : d.fraction)
        if (c != '0')
            return false;
    return true;
}

struct Section {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasDigits = false;
    bool empty = true;
};

Section parseSection(const QString& text)
{
    Section s;
    s.empty = text.isEmpty();
    bool afterPoint = false;
    int decimals = 0;
    auto literal = [&s](const QString& t) { (s.hasDigits ? s.suffix : s.prefix) += t; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = text.indexOf(c, i + 1);
            if (end < 0)
                end = text.size();
            literal(text.mid(i + 1, end - i - 1));
            i = end;
            continue;
        }
        switch (c.unicode()) {
        case '0':
            s.hasDigits = true;
            if (afterPoint) {
                s.maxDecimals = s.minDecimals = ++decimals;
            } else {
                ++s.minInteger;
            }
            break;
        case '#':
            s.hasDigits = true;
            if (afterPoint)
                s.maxDecimals = ++decimals;
            break;
        case '.':
            if (afterPoint)
                literal(QString(c));
            afterPoint = true;
            break;
        case ',':
            s.grouping = true;
            break;
        default:
            literal(QString(c));
        }
    }
    return s;
}

std::vector<Section> parsePattern(const QString& pattern)
{
    std::vector<Section> sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';') && sections.size() < 2) {
            sections.push_back(parseSection(current));
            current.clear();
            continue;
        }
        current += c;
    }
    sections.push_back(parseSection(current));
    return sections;
}

QString render(const Section& s, const Digits& d, const FormatSettings& settings)
{
    if (!s.hasDigits)
        return s.prefix + s.suffix;
    std::string integer = d.integer;
    const auto firstNonZero = integer.find_first_not_of('0');
    integer.erase(0, firstNonZero == std::string::npos ? integer.size() : firstNonZero);
    if (static_cast<int>(integer.size()) < s.minInteger)
        integer.insert(0, static_cast<size_t>(s.minInteger) - integer.size(), '0');

    QString out = s.prefix;
    for (size_t i = 0; i < integer.size(); ++i) {
        if (s.grouping && i > 0 && (integer.size() - i) % 3 == 0)
            out += settings.thousandSeparator;
        out += QLatin1Char(integer[i]);
    }
    std::string fraction = d.fraction;
    fraction.resize(static_cast<size_t>(s.maxDecimals), '0');
    while (static_cast<int>(fraction.size()) > s.minDecimals && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty()) {
        out += settings.decimalSeparator;
        out += QLatin1String(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return out + s.suffix;
}

QString formatMagnitude(bool negative, const Digits& magnitude, const QString& pattern,
                        const FormatSettings& settings)
{
    // Reports use a handful of patterns, each for thousands of values.
    thread_local QHash<QString, std::vector<Section>> parsed;
    auto found = parsed.constFind(pattern);
    if (found == parsed.cend()) {
        if (parsed.size() > 64)
            parsed.clear();
        found = parsed.insert(pattern, parsePattern(pattern));
    }
    const std::vector<Section>& sections = *found;
    const bool ownNegative = negative && sections.size() > 1 && !sections[1].empty;
    const Section& chosen = ownNegative ? sections[1] : sections[0];

    Digits rounded = magnitude;
    roundTo(rounded, chosen.maxDecimals);
    if (isZero(rounded)) {
        const Section& zero = sections.size() > 2 && !sections[2].empty ? sections[2] : sections[0];
        Digits z = magnitude;
        roundTo(z, zero.maxDecimals);
        return render(zero, z, settings);
    }
    if (ownNegative)
        return render(chosen, rounded, settings);
    return (negative ? QStringLiteral("-") : QString()) + render(chosen, rounded, settings);
}

} // namespace

QString formatNumber(double value, const QString& pattern, const FormatSettings& settings)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return plainNumber(value, settings);
    return formatMagnitude(std::signbit(value), digitsOf(std::fabs(value)), pattern, settings);
}

QString formatNumber(qlonglong value, const QString& pattern, const FormatSettings& settings)
{
    if (pattern.isEmpty())
        return QString::number(value);
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return formatMagnitude(value < 0, digitsOf(magnitude), pattern, settings);
}

QString plainNumber(double value, const FormatSettings& settings)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), settings.decimalSeparator);
    return text;
}

} // namespace report
