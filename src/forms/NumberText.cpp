#include "NumberText.h"
#include "platform/db/FormatSettings.h"
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace forms {

namespace {
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

NumberFormat NumberFormat::current()
{
    return {db::FormatSettings::decimalSeparator(), db::FormatSettings::thousandSeparator()};
}

double readNumber(const QString& text, const NumberFormat& format)
{
    QString digits = QStringLiteral("0");
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (isDigit(c)) {
            digits += c;
        } else if (c == format.decimal && !hasSeparator) {
            digits += u'.';
            hasSeparator = true;
        }
    }
    double value = QLocale::c().toDouble(digits);
    // A run of digits too long for a double saturates: infinity has no text form here.
    if (std::isinf(value))
        value = std::numeric_limits<double>::max();
    if (digits != u"0" && text.startsWith(u'-'))
        value = -value;
    return value;
}

QString fixedNumber(double value, int decimals, const NumberFormat& format)
{
    // Digits are written in the C locale and given the process's separator, so the
    // text always uses ASCII digits and '-', which is what the reading rule expects.
    QString text = QString::number(std::fabs(value), 'f', decimals);
    text.replace(u'.', format.decimal);
    const bool zero = std::all_of(text.cbegin(), text.cend(),
                                  [](QChar c) { return !isDigit(c) || c == u'0'; });
    if (value < 0 && !zero)   // no "-0,00": it would read as a negative number
        text.prepend(u'-');
    return text;
}

QString groupedNumber(double value, int decimals, const NumberFormat& format)
{
    QString text = fixedNumber(value, decimals, format);
    if (format.group.isNull())
        return text;
    const qsizetype firstDigit = text.startsWith(u'-') ? 1 : 0;
    qsizetype end = text.indexOf(format.decimal, firstDigit);
    if (end < 0)
        end = text.size();
    for (qsizetype pos = end - 3; pos > firstDigit; pos -= 3)
        text.insert(pos, format.group);
    return text;
}

} // namespace forms
