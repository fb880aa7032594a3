#pragma once
#include <QDateTime>
#include <QString>

namespace db::sqlite {

struct DateLanguage;

// Dates are stored as REAL day counts since 1970-01-01 of the civil clock (whole part midnight,
// rounded to whole seconds; see CivilTime.h). toDayCount takes the wall clock a value shows.
double toDayCount(const QDateTime& dt);
// A civil date-time; invalid for a count that is not a number or lies beyond the years Oracle
// holds.
QDateTime fromDayCount(double days);

// Makes local date-times cheap to build: without TZ the C library looks at /etc/localtime again
// on every local-time conversion, and Qt makes one for every local QDateTime. Call once at start,
// before other threads read the environment; the zone in force does not change.
void keepLocalTimeZoneLoaded();

// Oracle format masks (DD, MM, YYYY, RR, YY, HH24, HH, MI, SS, MON, DY...) in both directions,
// with the month and day names of a date language (AMERICAN when none is given).
// formatDate returns a null QString for a mask it does not know.
QString formatDate(const QDateTime& dt, const QString& oracleMask);
QString formatDate(const QDateTime& dt, const QString& oracleMask, const DateLanguage& language);
// Returns an invalid QDateTime when `text` does not fit the mask.
QDateTime parseDate(const QString& text, const QString& oracleMask);
// The same, with the Oracle error ("ORA-01843: not a valid month") in `error` on failure.
QDateTime parseDate(const QString& text, const QString& oracleMask, QString* error);
QDateTime parseDate(const QString& text, const QString& oracleMask, const DateLanguage& language, QString* error);

// True when the mask names date elements (so TO_CHAR formats a date, not a number).
bool isDateMask(const QString& oracleMask);

} // namespace db::sqlite
