#pragma once
#include <QChar>
#include <QLocale>
#include <QString>

namespace report {

// How numbers and dates become text: the separators of the locale in force and the module's
// date and time patterns (d, m, y, h, n, s letters; "/" and ":" stand for the separators).
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");

    // Separators from `locale` (the default locale unless told), patterns as above.
    static FormatSettings fromLocale(const QLocale& locale = QLocale());
};

} // namespace report
