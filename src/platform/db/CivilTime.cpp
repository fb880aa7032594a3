#include "CivilTime.h"
#include <cmath>

namespace db {

namespace {
const QDate kEpoch(1970, 1, 1);
constexpr double kSecondsPerDay = 86400.0;
} // namespace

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

double toDayCount(const QDateTime& dt)
{
    // The wall clock the value shows, whatever its zone: a DATE has none (see CivilTime.h).
    qint64 days = kEpoch.daysTo(dt.date());
    qint64 secs = (qint64(dt.time().msecsSinceStartOfDay()) + 500) / 1000;
    if (secs >= 86400) {
        ++days;
        secs -= 86400;
    }
    return double(days) + double(secs) / kSecondsPerDay;
}

QDateTime fromDayCount(double days)
{
    // Oracle's dates run from 1 January 4712 BC to 31 December 9999; a count beyond them is no
    // date (and would not fit the whole-day arithmetic below).
    static const double firstDay = double(kEpoch.daysTo(QDate(-4712, 1, 1)));
    static const double afterLastDay = double(kEpoch.daysTo(QDate(9999, 12, 31))) + 1;
    if (!std::isfinite(days) || days < firstDay || days >= afterLastDay)
        return {};
    const double whole = std::floor(days);
    qint64 day = qint64(whole);
    qint64 secs = std::llround((days - whole) * kSecondsPerDay);
    if (secs >= 86400) {
        ++day;
        secs -= 86400;
    }
    return QDateTime::fromMSecsSinceEpoch((day * 86400 + secs) * 1000, Qt::UTC);
}

} // namespace db
