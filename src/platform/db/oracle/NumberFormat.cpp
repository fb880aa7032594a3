#include "NumberFormat.h"
#include "platform/db/DbError.h"
#include "OracleNumber.h"
#include <cmath>
#include <optional>
#include <vector>

namespace db::sqlite {

namespace {

enum class Sign { Default, LeadingS, TrailingS, MI, PR };
enum class Currency { None, Leading, Trailing };

// Oracle gives the L element room for the longest currency symbol it allows.
constexpr int kCurrencyWidth = 10;

struct Model {
    bool fm = false;
    bool blankWhenZero = false;    // B
    bool dollar = false;           // $
    bool scientific = false;       // EEEE
    bool textMinimum = false;      // TM
    Currency local = Currency::None;   // L
    Sign sign = Sign::Default;
    std::vector<char> integer;     // '9', '0', 'G' (group) from left to right
    bool point = false;            // '.' or D
    bool localPoint = false;       // D rather than '.'
    bool localGroups = false;      // G rather than ','
    std::vector<char> fraction;    // '9' or '0'
    int shift = 0;                 // digits after V (also in `integer`)

    int digitPositions() const
    {
        int n = 0;
        for (char c : integer)
            n += c != 'G';
        return n;
    }
};

[[noreturn]] void badModel()
{
    throw DbError(QStringLiteral("ORA-01481: invalid number format model"));
}

[[noreturn]] void badNumber()
{
    throw DbError(QStringLiteral("ORA-01722: invalid number"));
}

std::optional<Model> readModel(const QString& mask)
{
    const QString m = mask.toUpper();
    Model model;
    bool commaOrPeriod = false;
    bool groupOrDecimal = false;
    bool afterV = false;
    bool digitsSeen = false;
    bool closed = false;   // after an element that must end the model
    int i = 0;
    const int n = int(m.size());
    auto take = [&](const char* word) {
        const QLatin1String w(word);
        if (m.mid(i, w.size()) != w)
            return false;
        i += int(w.size());
        return true;
    };
    if (take("FM"))
        model.fm = true;
    if (m.mid(i) == QLatin1String("TM") || m.mid(i) == QLatin1String("TM9")) {
        model.textMinimum = true;
        return model;
    }
    while (i < n) {
        if (closed)
            return std::nullopt;
        const QChar c = m.at(i);
        if (take("EEEE")) {
            if (!digitsSeen || model.scientific || afterV)
                return std::nullopt;
            model.scientific = true;
        } else if (take("MI") || take("PR")) {
            if (model.sign != Sign::Default || i != n)
                return std::nullopt;
            model.sign = m.mid(i - 2, 2) == QLatin1String("MI") ? Sign::MI : Sign::PR;
        } else if (c == QLatin1Char('S')) {
            ++i;
            if (model.sign != Sign::Default)
                return std::nullopt;
            if (!digitsSeen && !model.dollar && model.local == Currency::None)
                model.sign = Sign::LeadingS;
            else if (i == n)
                model.sign = Sign::TrailingS;
            else
                return std::nullopt;
        } else if (c == QLatin1Char('$')) {
            ++i;
            if (model.dollar || model.scientific)
                return std::nullopt;
            model.dollar = true;
        } else if (c == QLatin1Char('L')) {
            ++i;
            if (model.local != Currency::None)
                return std::nullopt;
            model.local = digitsSeen ? Currency::Trailing : Currency::Leading;
        } else if (c == QLatin1Char('B')) {
            ++i;
            model.blankWhenZero = true;
        } else if (c == QLatin1Char('V')) {
            ++i;
            if (afterV || model.point || model.scientific)
                return std::nullopt;
            afterV = true;
        } else if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            ++i;
            if (model.scientific || model.local == Currency::Trailing)
                return std::nullopt;
            digitsSeen = true;
            // Digits after V are integer places of the multiplied value.
            if (afterV)
                ++model.shift;
            if (model.point)
                model.fraction.push_back(char(c.unicode()));
            else
                model.integer.push_back(char(c.unicode()));
        } else if (c == QLatin1Char(',') || c == QLatin1Char('G')) {
            ++i;
            // A group separator neither begins the model nor stands right of the decimal character.
            if (model.integer.empty() || model.point || afterV || model.scientific)
                return std::nullopt;
            (c == QLatin1Char(',') ? commaOrPeriod : groupOrDecimal) = true;
            model.localGroups = c == QLatin1Char('G');
            model.integer.push_back('G');
        } else if (c == QLatin1Char('.') || c == QLatin1Char('D')) {
            ++i;
            if (model.point || afterV || model.scientific || model.local == Currency::Trailing)
                return std::nullopt;
            (c == QLatin1Char('.') ? commaOrPeriod : groupOrDecimal) = true;
            model.point = true;
            model.localPoint = c == QLatin1Char('D');
        } else {
            return std::nullopt;
        }
        closed = model.sign == Sign::MI || model.sign == Sign::PR || model.sign == Sign::TrailingS;
    }
    // ',' and '.' do not mix with G and D.
    if (!digitsSeen || (commaOrPeriod && groupOrDecimal))
        return std::nullopt;
    return model;
}

Model modelOf(const QString& mask)
{
    const std::optional<Model> model = readModel(mask);
    if (!model)
        badModel();
    return *model;
}

// The width of every result of the model without FM, as the '#' of an overflow fills it.
int widthOf(const Model& m)
{
    int width = int(m.integer.size()) + (m.point ? 1 : 0) + int(m.fraction.size());
    if (m.sign == Sign::Default || m.sign == Sign::LeadingS || m.sign == Sign::PR)
        ++width;
    if (m.sign == Sign::TrailingS || m.sign == Sign::MI || m.sign == Sign::PR)
        ++width;
    if (m.dollar)
        ++width;
    if (m.local != Currency::None)
        width += kCurrencyWidth;
    if (m.scientific)
        width += 4;
    return width;
}

QString latin(const std::string& digits)
{
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

// The digits written by a number format model (the body of both formatNumber).
QString formatDigits(DecimalDigits d, const Model& m, const NumberSymbols& symbols);

} // namespace

double parseNumberText(const QString& text, QChar decimal)
{
    const QString t = text.trimmed();
    int i = 0;
    const int n = int(t.size());
    QString plain;
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        plain += t.at(i++);
    int digits = 0;
    while (i < n && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        plain += t.at(i++);
        ++digits;
    }
    if (i < n && t.at(i) == decimal) {
        plain += QLatin1Char('.');
        ++i;
        while (i < n && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            plain += t.at(i++);
            ++digits;
        }
    }
    if (digits == 0)
        badNumber();
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            plain += t.at(i++);
        int exponentDigits = 0;
        while (i < n && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            plain += t.at(i++);
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            badNumber();
    }
    if (i != n)
        badNumber();
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        badNumber();
    return value;
}

bool isNumberMask(const QString& mask)
{
    return readModel(mask).has_value();
}

QString formatNumber(double value, const QString& mask, const NumberSymbols& symbols)
{
    const Model m = modelOf(mask);
    if (m.textMinimum)
        return oracleNumberText(value, symbols.decimal);
    if (!std::isfinite(value))
        return QString(widthOf(m), QLatin1Char('#'));
    return formatDigits(decimalDigits(value), m, symbols);
}

QString formatNumber(qint64 value, const QString& mask, const NumberSymbols& symbols)
{
    const Model m = modelOf(mask);
    if (m.textMinimum)
        return QString::number(value);
    DecimalDigits d;
    d.negative = value < 0;
    d.digits = std::to_string(value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value));
    d.exponent = int(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d = {};
    return formatDigits(d, m, symbols);
}

namespace {

QString formatDigits(DecimalDigits d, const Model& m, const NumberSymbols& symbols)
{
    d.exponent += m.shift;   // V: times ten to the number of digits after it
    QString exponentText;
    if (m.scientific && !d.digits.empty()) {
        int power = d.exponent - 1;
        d.exponent = 1;
        d = roundDigits(d, int(m.fraction.size()), false);
        if (d.exponent > 1) {   // 9.99 rounded up to 10.0
            ++power;
            d.exponent = 1;
        }
        exponentText = QStringLiteral("E%1%2").arg(power < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                           .arg(std::abs(power), 2, 10, QLatin1Char('0'));
    } else {
        d = roundDigits(d, int(m.fraction.size()), false);
        if (m.scientific)
            exponentText = QStringLiteral("E+00");
    }
    // A mantissa always shows its one integer digit.
    const std::string integerPart = m.scientific && d.digits.empty() ? std::string("0") : integerDigits(d);
    std::string fractionPart = fractionDigits(d, int(m.fraction.size()));
    const bool zero = d.digits.empty();
    const bool negative = d.negative && !zero;
    const int positions = m.digitPositions();
    if (int(integerPart.size()) > positions)
        return QString(widthOf(m), QLatin1Char('#'));

    // The integer field: digits right-aligned; blank left of both the first significant digit
    // and the first 0 of the model; a zero shows one 0 when the model has no decimal places.
    int firstZero = positions;
    for (int k = 0, p = 0; k < int(m.integer.size()); ++k) {
        if (m.integer[size_t(k)] == 'G')
            continue;
        if (m.integer[size_t(k)] == '0') {
            firstZero = p;
            break;
        }
        ++p;
    }
    int start = std::min(positions - int(integerPart.size()), firstZero);
    if (integerPart.empty() && start == positions && m.fraction.empty())
        start = positions - 1;
    if (m.blankWhenZero && integerPart.empty())
        start = positions;
    const std::string padded = std::string(size_t(positions - int(integerPart.size())), '0') + integerPart;

    QString body;
    for (int k = 0, p = 0; k < int(m.integer.size()); ++k) {
        if (m.integer[size_t(k)] == 'G') {
            body += p > start ? (m.localGroups ? symbols.group : QLatin1Char(',')) : QLatin1Char(' ');
            continue;
        }
        body += p >= start ? QLatin1Char(padded[size_t(p)]) : QLatin1Char(' ');
        ++p;
    }
    if (m.fm && !m.scientific) {
        // FM drops the trailing zeros that stand in 9 places; a mantissa keeps its digits.
        while (!fractionPart.empty() && m.fraction[fractionPart.size() - 1] == '9' && fractionPart.back() == '0')
            fractionPart.pop_back();
    }
    if (m.point)
        body += m.localPoint ? symbols.decimal : QLatin1Char('.');
    body += latin(fractionPart);
    body += exponentText;
    if (m.blankWhenZero && zero)
        return m.fm ? QString() : QString(widthOf(m), QLatin1Char(' '));
    bool anyDigit = false;
    for (QChar c : body)
        anyDigit = anyDigit || c.isDigit();
    if (!anyDigit) {
        // Nothing left to show of a zero: its integer part.
        const QChar point = m.localPoint ? symbols.decimal : QLatin1Char('.');
        const qsizetype at = m.point ? body.lastIndexOf(point) : body.size();
        body.insert(at, QLatin1Char('0'));
        if (at > 0 && body.at(at - 1) == QLatin1Char(' '))
            body.remove(at - 1, 1);
    }

    // Signs and currency symbols float to the first character shown.
    QString prefix;
    QString suffix;
    switch (m.sign) {
    case Sign::Default:
        prefix = negative ? QStringLiteral("-") : QStringLiteral(" ");
        break;
    case Sign::LeadingS:
        prefix = negative ? QStringLiteral("-") : QStringLiteral("+");
        break;
    case Sign::TrailingS:
        suffix = negative ? QStringLiteral("-") : QStringLiteral("+");
        break;
    case Sign::MI:
        suffix = negative ? QStringLiteral("-") : QStringLiteral(" ");
        break;
    case Sign::PR:
        prefix = negative ? QStringLiteral("<") : QStringLiteral(" ");
        suffix = negative ? QStringLiteral(">") : QStringLiteral(" ");
        break;
    }
    QString room;
    if (m.dollar)
        prefix += QLatin1Char('$');
    if (m.local == Currency::Leading) {
        prefix += symbols.currency;
        room = QString(std::max<qsizetype>(0, kCurrencyWidth - symbols.currency.size()), QLatin1Char(' '));
    } else if (m.local == Currency::Trailing) {
        suffix.prepend(symbols.currency.leftJustified(kCurrencyWidth));
    }
    qsizetype lead = 0;
    while (lead < body.size() && body.at(lead) == QLatin1Char(' '))
        ++lead;
    QString out = room + body.left(lead) + prefix + body.mid(lead) + suffix;
    return m.fm ? out.trimmed() : out;
}

} // namespace

double parseNumber(const QString& text, const QString& mask, const NumberSymbols& symbols)
{
    const Model m = modelOf(mask);
    if (m.textMinimum)
        return parseNumberText(text, symbols.decimal);
    QString t = text.trimmed();
    bool negative = false;
    auto takeFront = [&](const QString& s) {
        if (s.isEmpty() || !t.startsWith(s))
            return false;
        t = t.mid(s.size()).trimmed();
        return true;
    };
    auto takeBack = [&](const QString& s) {
        if (s.isEmpty() || !t.endsWith(s))
            return false;
        t.chop(s.size());
        t = t.trimmed();
        return true;
    };
    switch (m.sign) {
    case Sign::Default:
        negative = takeFront(QStringLiteral("-"));
        break;
    case Sign::LeadingS:
        negative = takeFront(QStringLiteral("-"));
        if (!negative && !takeFront(QStringLiteral("+")))
            badNumber();
        break;
    case Sign::TrailingS:
        negative = takeBack(QStringLiteral("-"));
        if (!negative && !takeBack(QStringLiteral("+")))
            badNumber();
        break;
    case Sign::MI:
        negative = takeBack(QStringLiteral("-"));
        break;
    case Sign::PR:
        if (t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>')) && t.size() > 1) {
            negative = true;
            t = t.mid(1, t.size() - 2).trimmed();
        }
        break;
    }
    if (m.dollar)
        takeFront(QStringLiteral("$"));
    if (m.local == Currency::Leading)
        takeFront(symbols.currency);
    else if (m.local == Currency::Trailing)
        takeBack(symbols.currency);

    QString exponent;
    if (m.scientific) {
        const qsizetype e = t.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
        if (e < 0)
            badNumber();
        exponent = t.mid(e + 1);
        t.truncate(e);
        if (exponent.isEmpty() || exponent.contains(QLatin1Char(' ')))
            badNumber();
    }
    const QChar point = m.localPoint ? symbols.decimal : QLatin1Char('.');
    const QChar group = m.localGroups ? symbols.group : QLatin1Char(',');
    const qsizetype at = t.indexOf(point);
    if (at >= 0 && !m.point)
        badNumber();
    const QString integerText = at >= 0 ? t.left(at) : t;
    const QString fractionText = at >= 0 ? t.mid(at + 1) : QString();
    if (fractionText.size() > qsizetype(m.fraction.size()))
        badNumber();
    for (QChar c : fractionText)
        if (!c.isDigit() || c.unicode() >= 128)
            badNumber();

    // The integer part right-aligned on the model: digits in digit places, separators in group
    // places (a separator left out is no fault).
    QString digits;
    int k = int(m.integer.size()) - 1;
    for (qsizetype i = integerText.size() - 1; i >= 0; --i) {
        const QChar c = integerText.at(i);
        while (k >= 0 && m.integer[size_t(k)] == 'G' && c != group)
            --k;
        if (k < 0)
            badNumber();
        if (m.integer[size_t(k)] == 'G') {
            if (c != group || i == 0)
                badNumber();
        } else {
            if (!c.isDigit() || c.unicode() >= 128)
                badNumber();
            digits.prepend(c);
        }
        --k;
    }
    if (digits.isEmpty() && fractionText.isEmpty())
        badNumber();
    QString plain = (digits.isEmpty() ? QStringLiteral("0") : digits) + QLatin1Char('.') + fractionText;
    if (!exponent.isEmpty())
        plain += QLatin1Char('e') + exponent;
    double value = parseNumberText(plain, QLatin1Char('.'));
    if (m.shift > 0)
        value = toDouble([&] {
            DecimalDigits d = decimalDigits(value);
            d.exponent -= m.shift;
            return d;
        }());
    return negative ? -value : value;
}

} // namespace db::sqlite
