#pragma once
#include <QDateTime>
#include <QString>

namespace db::sqlite {

// Dates are stored as REAL day counts since 1970-01-01 whose whole part is local midnight,
// rounded to whole seconds.
double toDayCount(const QDateTime& dt);
QDateTime fromDayCount(double days);

// Oracle format masks (DD, MM, YYYY, RR, YY, HH24, HH, MI, SS, MON, DY...) in both directions.
QString formatDate(const QDateTime& dt, const QString& oracleMask);
// Returns an invalid QDateTime when `text` does not fit the mask.
QDateTime parseDate(const QString& text, const QString& oracleMask);

} // namespace db::sqlite
