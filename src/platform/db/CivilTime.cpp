#include "CivilTime.h"

namespace db {

QDateTime civilDateTime(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

QDateTime toCivil(const QDateTime& dt)
{
    if (!dt.isValid() || dt.timeSpec() == Qt::UTC)
        return dt;
    return QDateTime(dt.date(), dt.time(), Qt::UTC);
}

QDateTime civilNow()
{
    return toCivil(QDateTime::currentDateTime());
}

QDateTime civilFromString(const QString& text, const QString& format)
{
    // Qt reads a text as local time unless it names its zone; a local reading would refuse or
    // move a time that summer time skips. A named UTC keeps the wall clock as written.
    return QDateTime::fromString(text + QLatin1String(" UTC"), format + QLatin1String(" t"));
}

} // namespace db
