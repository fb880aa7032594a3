#pragma once
#include <QDateTime>
#include <QString>

namespace db::sqlite {

// Oracle's TRUNC(date, unit) and ROUND(date, unit) for every unit of its "ROUND and TRUNC
// Date Functions" table (CC, YYYY, IYYY, Q, MM, WW, IW, W, DD, DAY, HH, MI and their
// synonyms). Throws DbError: ORA-01899 for a date format element that is no unit,
// ORA-01821 for text that is none.
QDateTime truncateDate(const QDateTime& dt, const QString& unit);
QDateTime roundDate(const QDateTime& dt, const QString& unit);

// ADD_MONTHS: the same day `months` later; the last day of the month when the date is its
// month's last day or the day does not exist there. The time of day stays.
// Throws DbError (ORA-01841) past the years Oracle holds.
QDateTime addMonths(const QDateTime& dt, int months);
// MONTHS_BETWEEN(later, earlier): whole when both fall on the same day of the month or both
// on a month's last day, otherwise with the rest counted in 31-day months, time included.
double monthsBetween(const QDateTime& a, const QDateTime& b);
// Whole seconds from `from` to `to`, by calendar days and wall-clock times.
qint64 secondsBetween(const QDateTime& from, const QDateTime& to);
// LAST_DAY: the month's last day, at the same time of day.
QDateTime lastDay(const QDateTime& dt);

} // namespace db::sqlite
