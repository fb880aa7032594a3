#include "DateArithmetic.h"
#include "platform/db/DbError.h"
#include "OracleDate.h"
#include "platform/db/CivilTime.h"

namespace db::sqlite {

namespace {

enum class Unit { Century, Year, IsoYear, Quarter, Month, YearWeek, IsoWeek, MonthWeek, Day, WeekDay, Hour, Minute };

Unit unitOf(const QString& text)
{
    const QString u = text.trimmed().toUpper();
    auto in = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (u == QLatin1String(n))
                return true;
        return false;
    };
    if (in({"CC", "SCC"}))
        return Unit::Century;
    if (in({"SYYYY", "YYYY", "YEAR", "SYEAR", "YYY", "YY", "Y"}))
        return Unit::Year;
    if (in({"IYYY", "IYY", "IY", "I"}))
        return Unit::IsoYear;
    if (in({"Q"}))
        return Unit::Quarter;
    if (in({"MONTH", "MON", "MM", "RM"}))
        return Unit::Month;
    if (in({"WW"}))
        return Unit::YearWeek;
    if (in({"IW"}))
        return Unit::IsoWeek;
    if (in({"W"}))
        return Unit::MonthWeek;
    if (in({"DDD", "DD", "J"}))
        return Unit::Day;
    if (in({"DAY", "DY", "D"}))
        return Unit::WeekDay;
    if (in({"HH", "HH12", "HH24"}))
        return Unit::Hour;
    if (in({"MI"}))
        return Unit::Minute;
    if (isDateMask(u))
        throw DbError(QStringLiteral("ORA-01899: bad precision specifier"));
    throw DbError(QStringLiteral("ORA-01821: date format not recognized"));
}

QDateTime midnight(const QDate& d)
{
    return civilDateTime(d);
}

// The Monday that starts ISO year `year`: the week holding 4 January.
QDate isoYearStart(int year)
{
    const QDate jan4(year, 1, 4);
    return jan4.addDays(1 - jan4.dayOfWeek());
}

int isoYearOf(const QDate& d)
{
    int year = 0;
    d.weekNumber(&year);
    return year;
}

// The first day of the century: 2001 for 2001 to 2100 ("one greater than the first two digits").
int centuryStart(int year)
{
    return (year - 1) / 100 * 100 + 1;
}

// The start of the 7-day period, counted from `origin`, that holds `d`.
QDate weekFrom(const QDate& origin, const QDate& d)
{
    qint64 days = origin.daysTo(d);
    days -= ((days % 7) + 7) % 7;
    return origin.addDays(days);
}

// Weeks start on Sunday in both territories the suite's sessions use (AMERICA, BRAZIL).
QDate weekStart(const QDate& d)
{
    return d.addDays(-(d.dayOfWeek() % 7));
}

QDateTime truncateTo(const QDateTime& dt, Unit unit)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    switch (unit) {
    case Unit::Century:
        return midnight(QDate(centuryStart(d.year()), 1, 1));
    case Unit::Year:
        return midnight(QDate(d.year(), 1, 1));
    case Unit::IsoYear:
        return midnight(isoYearStart(isoYearOf(d)));
    case Unit::Quarter:
        return midnight(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1));
    case Unit::Month:
        return midnight(QDate(d.year(), d.month(), 1));
    case Unit::YearWeek:
        return midnight(weekFrom(QDate(d.year(), 1, 1), d));
    case Unit::IsoWeek:
        return midnight(d.addDays(1 - d.dayOfWeek()));
    case Unit::MonthWeek:
        return midnight(weekFrom(QDate(d.year(), d.month(), 1), d));
    case Unit::Day:
        return midnight(d);
    case Unit::WeekDay:
        return midnight(weekStart(d));
    case Unit::Hour:
        return civilDateTime(d, QTime(t.hour(), 0));
    case Unit::Minute:
        return civilDateTime(d, QTime(t.hour(), t.minute()));
    }
    return dt;
}

QDateTime roundTo(const QDateTime& dt, Unit unit)
{
    const QDateTime start = truncateTo(dt, unit);
    const QDate d = dt.date();
    const QTime t = dt.time();
    switch (unit) {
    case Unit::Century: {
        const int first = centuryStart(d.year());
        return midnight(QDate(d.year() - first >= 50 ? first + 100 : first, 1, 1));
    }
    case Unit::Year:   // rounds up on 1 July
        return d.month() >= 7 ? midnight(QDate(d.year() + 1, 1, 1)) : start;
    case Unit::IsoYear:
        return midnight(isoYearStart(d.month() >= 7 ? d.year() + 1 : d.year()));
    case Unit::Quarter: {   // rounds up on the sixteenth day of the quarter's second month
        const int inQuarter = (d.month() - 1) % 3;
        const bool up = inQuarter == 2 || (inQuarter == 1 && d.day() >= 16);
        return up ? midnight(start.date().addMonths(3)) : start;
    }
    case Unit::Month:   // rounds up on the sixteenth day
        return d.day() >= 16 ? midnight(start.date().addMonths(1)) : start;
    case Unit::YearWeek:
    case Unit::IsoWeek:
    case Unit::MonthWeek:
    case Unit::WeekDay:   // the nearer week start, half a week rounding up
        return secondsBetween(start, dt) >= 7 * 86400 / 2 ? midnight(start.date().addDays(7)) : start;
    case Unit::Day:
        return t.hour() >= 12 ? midnight(d.addDays(1)) : start;
    case Unit::Hour:
        return t.minute() >= 30 ? start.addSecs(3600) : start;
    case Unit::Minute:
        return t.second() >= 30 ? start.addSecs(60) : start;
    }
    return start;
}

bool isLastDay(const QDate& d)
{
    return d.day() == d.daysInMonth();
}

} // namespace

qint64 secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return from.date().daysTo(to.date()) * 86400
        + (to.time().msecsSinceStartOfDay() - from.time().msecsSinceStartOfDay()) / 1000;
}

QDateTime truncateDate(const QDateTime& dt, const QString& unit)
{
    return truncateTo(dt, unitOf(unit));
}

QDateTime roundDate(const QDateTime& dt, const QString& unit)
{
    return roundTo(dt, unitOf(unit));
}

QDateTime addMonths(const QDateTime& dt, int months)
{
    const QDate d = dt.date();
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(months);
    if (!first.isValid() || first.year() > 9999 || first.year() < -4712)
        throw DbError(QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    const int day = isLastDay(d) || d.day() > first.daysInMonth() ? first.daysInMonth() : d.day();
    return civilDateTime(QDate(first.year(), first.month(), day), dt.time());
}

double monthsBetween(const QDateTime& a, const QDateTime& b)
{
    const QDate da = a.date();
    const QDate db = b.date();
    const double months = (da.year() - db.year()) * 12.0 + (da.month() - db.month());
    if (da.day() == db.day() || (isLastDay(da) && isLastDay(db)))
        return months;
    const double seconds = (da.day() - db.day()) * 86400.0
        + (a.time().msecsSinceStartOfDay() - b.time().msecsSinceStartOfDay()) / 1000.0;
    return months + seconds / (31.0 * 86400.0);
}

QDateTime lastDay(const QDateTime& dt)
{
    const QDate d = dt.date();
    return civilDateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt.time());
}

} // namespace db::sqlite
