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

// The local clock, now.
QDateTime civilNow();

// A text in a Qt date-time format as a civil date-time; invalid when the text does not fit.
QDateTime civilFromString(const QString& text, const QString& format);

} // namespace db
