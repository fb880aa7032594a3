// Oracle's date functions over day counts: ROUND and TRUNC to a unit, ADD_MONTHS,
// MONTHS_BETWEEN, LAST_DAY, NEXT_DAY, EXTRACT.
#include "platform/db/CivilTime.h"
#include "platform/db/oracle/DateArithmetic.h"
#include "platform/db/oracle/DateNames.h"
#include "Catalogue.h"
#include "FunctionSupport.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include <algorithm>

namespace db::sqlite {

namespace {

// ORA_TRUNC_DATE and ORA_ROUND_DATE: to the day without a unit.
template <bool Truncate>
void toUnit(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const QDateTime dt = dateOf(argv[0], session(ctx));
    const QString unit = argc > 1 ? rawText(argv[1]) : QStringLiteral("DD");
    resultDate(ctx, Truncate ? truncateDate(dt, unit) : roundDate(dt, unit));
}

void addMonthsTo(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    const double months = std::clamp(wholeOf(argv[1], s), -200000.0, 200000.0);
    resultDate(ctx, addMonths(dateOf(argv[0], s), int(months)));
}

// ORA_DAYS_BETWEEN(a, b): a - b of two dates, the double nearest the exact count of days.
void daysBetween(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    resultNumber(ctx, double(secondsBetween(dateOf(argv[1], s), dateOf(argv[0], s))) / 86400.0);
}

void monthsBetweenDates(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    resultNumber(ctx, monthsBetween(dateOf(argv[0], s), dateOf(argv[1], s)));
}

void lastDayOf(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    resultDate(ctx, lastDay(dateOf(argv[0], session(ctx))));
}

// The weekday (Sunday 0) a NEXT_DAY argument names: its language's abbreviation, or more of the
// name, then anything. ORA-01846 when it names none.
int weekdayNamed(const QString& text, const DateLanguage& language)
{
    int found = -1;
    for (int i = 0; i < 7; ++i) {
        const QString& abbreviation = language.dayAbbreviations[size_t(i)];
        if (text.startsWith(abbreviation, Qt::CaseInsensitive)
            && (found < 0 || abbreviation.size() > language.dayAbbreviations[size_t(found)].size()))
            found = i;
    }
    if (found < 0)
        throw DbError(QStringLiteral("ORA-01846: not a valid day of the week"));
    return found;
}

// NEXT_DAY: the first such weekday after the date, at the same time of day.
void nextDayOf(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const ServerSession& s = session(ctx);
    const QDateTime dt = dateOf(argv[0], s);
    const int weekday = weekdayNamed(textOf(argv[1], s), languageOf(s));
    const int ahead = (weekday - dt.date().dayOfWeek() % 7 + 6) % 7 + 1;
    resultDate(ctx, civilDateTime(dt.date().addDays(ahead), dt.time()));
}

// ORA_EXTRACT(field, date): EXTRACT's YEAR, MONTH or DAY of a date (the front end refuses the rest).
void extractFrom(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const QDate d = dateOf(argv[1], session(ctx)).date();
    const QString field = rawText(argv[0]);
    if (field == QLatin1String("YEAR"))
        resultNumber(ctx, d.year());
    else if (field == QLatin1String("MONTH"))
        resultNumber(ctx, d.month());
    else if (field == QLatin1String("DAY"))
        resultNumber(ctx, d.day());
    else
        throw DbError(QStringLiteral("ORA-30076: invalid extract field for extract source"));
}

// ORA_DATE_SECONDS(date +/- days): Oracle's DATE holds whole seconds, so a date plus a fraction
// of a day (d + 1/24) lands on the second, exactly where the same clock time read from text
// does; ORA-01841 past the years a DATE holds.
void wholeSeconds(sqlite3_context* ctx, int, Args argv)
{
    if (!isNumeric(argv[0])) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QDateTime date = fromDayCount(sqlite3_value_double(argv[0]));
    if (!date.isValid())
        throw DbError(QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    resultDate(ctx, date);
}

} // namespace

void dateFunctions(Builtins& out)
{
    using R = Builtin::Result;
    out.push_back(internal("ORA_TRUNC_DATE", R::Date, 1, 2, guarded<toUnit<true>>));
    out.push_back(internal("ORA_ROUND_DATE", R::Date, 1, 2, guarded<toUnit<false>>));
    out.push_back(scalar("ADD_MONTHS", R::Date, 2, 2, guarded<addMonthsTo>));
    out.push_back(scalar("MONTHS_BETWEEN", R::Number, 2, 2, guarded<monthsBetweenDates>));
    out.push_back(scalar("LAST_DAY", R::Date, 1, 1, guarded<lastDayOf>));
    out.push_back(scalar("NEXT_DAY", R::Date, 2, 2, guarded<nextDayOf>, {1}));
    out.push_back(internal("ORA_DAYS_BETWEEN", R::Number, 2, 2, guarded<daysBetween>));
    out.push_back(internal("ORA_DATE_SECONDS", R::Date, 1, 1, guarded<wholeSeconds>));
    out.push_back(internal("ORA_EXTRACT", R::Number, 2, 2, guarded<extractFrom>));
}

} // namespace db::sqlite
