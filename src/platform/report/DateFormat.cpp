#include "DateFormat.h"
#include <QLocale>

namespace report {
namespace {
QString twoDigits(int n)
{
    const QChar digits[2] = {QLatin1Char(char('0' + n / 10 % 10)), QLatin1Char(char('0' + n % 10))};
    return QString(digits, 2);
}
} // namespace

QString defaultDateTimeText(const QDateTime& value, const FormatSettings& settings)
{
    if (!value.isValid())
        return {};
    QString text = formatDateTime(value, settings.shortDateFormat, settings);
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + formatDateTime(value, settings.longTimeFormat, settings);
    return text;
}

QString formatDateTime(const QDateTime& value, const QString& pattern, const FormatSettings& settings)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    const QLocale locale;
    QString out;
    bool afterHour = false;   // "m" right after an hour means minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = pattern.indexOf(c, i + 1);
            if (end < 0)
                end = pattern.size();
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const QChar letter = c.toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == letter && letter.isLetter())
            ++run;
        bool isHour = false;
        switch (letter.unicode()) {
        case 'c':
            out += defaultDateTimeText(value, settings);
            break;
        case 'd':
            out += run == 1 ? QString::number(date.day())
                 : run == 2 ? twoDigits(date.day())
                 : run == 3 ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                            : locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            break;
        case 'm':
            if (afterHour && run <= 2)
                out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else
                out += run == 1 ? QString::number(date.month())
                     : run == 2 ? twoDigits(date.month())
                     : run == 3 ? locale.monthName(date.month(), QLocale::ShortFormat)
                                : locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case 'y':
            out += run <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            break;
        case 'h':
            out += run == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            isHour = true;
            break;
        case 'n':
            out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case 's':
            out += run == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        case 'z':
            out += run >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'))
                            : QString::number(time.msec());
            break;
        case '/':
            out += settings.dateSeparator;
            break;
        case ':':
            out += settings.timeSeparator;
            break;
        default:
            out += pattern.mid(i, run);
        }
        if (letter.isLetter())
            afterHour = isHour;
        i += run;
    }
    return out;
}

} // namespace report
