#pragma once
// db/oracle: Oracle's value rules (DATE, NUMBER and its exact decimal, date arithmetic and names, NLS, format models).
// May include: db/ core, Qt Core and the standard library; never SQLite.
#include <QDateTime>
#include <QString>
#include "platform/db/CivilTime.h"

namespace db::sqlite {

struct DateLanguage;

// Dates are stored as day counts (CivilTime.h).
using db::fromDayCount;
using db::toDayCount;

// Makes local date-times cheap to build: without TZ the C library looks at /etc/localtime again
// on every local-time conversion, and Qt makes one for every local QDateTime. Call once at start,
// before other threads read the environment; the zone in force does not change.
void keepLocalTimeZoneLoaded();

// Oracle format masks (DD, MM, YYYY, RR, YY, HH24, HH, MI, SS, MON, DY...) in both directions,
// with the month and day names of a date language (AMERICAN when none is given).
// formatDate returns a null QString for a mask it does not know, and throws DbError (ORA-03001)
// for an element of Oracle's it does not write (DL, SP...).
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
