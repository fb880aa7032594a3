#include "FormatSettings.h"

namespace report {

FormatSettings FormatSettings::fromLocale(const QLocale& locale)
{
    FormatSettings s;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (!decimal.isEmpty())
        s.decimalSeparator = decimal.at(0);
    if (!group.isEmpty())
        s.thousandSeparator = group.at(0);
    // The first mark between the fields of the locale's short date pattern; a pattern that
    // spells the month out ("d MMM yyyy" of the C locale) has none and keeps the slash.
    for (QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace()) {
            s.dateSeparator = c;
            break;
        }
    }
    for (QChar c : locale.timeFormat(QLocale::ShortFormat)) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace()) {
            s.timeSeparator = c;
            break;
        }
    }
    return s;
}

} // namespace report
