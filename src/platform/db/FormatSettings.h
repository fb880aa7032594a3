#pragma once
#include <QDateTime>
#include <QString>

namespace db {

// Process-wide formatting of values written as text, as the workstation's settings give it:
// the separators come from the default QLocale, the short date format is the module's.
struct FormatSettings {
    static QString shortDateFormat();                 // Qt pattern, "dd/MM/yyyy" by default
    static void setShortDateFormat(const QString& qtPattern);
    static QChar decimalSeparator();
    static QChar thousandSeparator();

    // A float as text: whole numbers without decimals, others with up to 15 significant digits.
    static QString floatToText(double value);
    // Date, and the time when it is not midnight.
    static QString dateTimeToText(const QDateTime& value);
    static QString dateToText(const QDate& value);
    // Reads a float written with the decimal separator in force; false when it is not a number.
    static bool textToFloat(const QString& text, double& value);
};

} // namespace db
