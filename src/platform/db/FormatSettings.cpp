#include "FormatSettings.h"
#include <QLocale>
#include <cmath>

namespace db {

namespace {
QString& shortDate()
{
    static QString f = QStringLiteral("dd/MM/yyyy");
    return f;
}
} // namespace

QString FormatSettings::shortDateFormat() { return shortDate(); }
void FormatSettings::setShortDateFormat(const QString& qtPattern) { shortDate() = qtPattern; }
QChar FormatSettings::decimalSeparator() { return QLocale().decimalPoint().at(0); }
QChar FormatSettings::thousandSeparator()
{
    const QString g = QLocale().groupSeparator();
    return g.isEmpty() ? QChar() : g.at(0);
}

QString FormatSettings::floatToText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), decimalSeparator());
    return text;
}

QString FormatSettings::dateToText(const QDate& value)
{
    return value.toString(shortDate());
}

QString FormatSettings::dateTimeToText(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    const QString date = dateToText(value.date());
    if (value.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + value.time().toString(QStringLiteral("HH:mm:ss"));
}

bool FormatSettings::textToFloat(const QString& text, double& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar dec = decimalSeparator();
    // Only the decimal separator in force is accepted; a point under a comma locale is not a number.
    for (QChar c : t)
        if (!(c.isDigit() || c == dec || c == QLatin1Char('-') || c == QLatin1Char('+')
              || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    t.replace(dec, QLatin1Char('.'));
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

} // namespace db
