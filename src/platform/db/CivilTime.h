#pragma once
#include <QDateTime>
#include <QString>

namespace db {

// Oracle's DATE is a civil date and time without a zone: every wall-clock time exists, midnight
// of a day when summer time began included. Every date-time this program handles is held as a
// QDateTime in UTC whose date() and time() are that wall clock. UTC has no gaps or repeated
// hours, so no such value is ever invalid or moved, two of them compare and subtract as the
// clocks read, and building one asks the C library nothing. The local zone is read only where
// a clock is (civilNow).
QDateTime civilDateTime(const QDate& date, const QTime& time = QTime(0, 0));

// The wall clock a QDateTime shows in its own zone, as a civil date-time; invalid stays invalid.
QDateTime toCivil(const QDateTime& dt);

// A DATE as SQLite stores it: a REAL day count since 1970-01-01 of the civil clock (whole part
// midnight, rounded to whole seconds). toDayCount takes the wall clock a value shows.
double toDayCount(const QDateTime& dt);
// A civil date-time; invalid for a count that is not a number or lies beyond the years Oracle
// holds.
QDateTime fromDayCount(double days);

// The local clock, now.
QDateTime civilNow();

// A text in a Qt date-time format as a civil date-time; invalid when the text does not fit.
QDateTime civilFromString(const QString& text, const QString& format);

} // namespace db
