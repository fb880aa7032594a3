// Oracle's date functions over the engine's day counts: ROUND and TRUNC to every unit of
// the reference's "ROUND and TRUNC Date Functions" table, ADD_MONTHS, MONTHS_BETWEEN and
// LAST_DAY, after 1970 and before it (negative day counts).
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

// TRUNC and ROUND of one date to a unit.
struct UnitCase {
    const char* unit;
    const char* truncated;
    const char* rounded;
};

class DateFunctionsTest : public OracleCaseTest {
protected:
    // `when` is 'YYYY-MM-DD HH24:MI:SS'.
    void expectUnits(const char* when, std::span<const UnitCase> cases)
    {
        for (const UnitCase& c : cases) {
            const QString date = QStringLiteral("to_date('%1', 'YYYY-MM-DD HH24:MI:SS')").arg(QLatin1String(when));
            const QString sql = QStringLiteral("select to_char(trunc(%1, '%2'), 'YYYY-MM-DD HH24:MI:SS'),"
                                               " to_char(round(%1, '%2'), 'YYYY-MM-DD HH24:MI:SS') from dual")
                                    .arg(date, QLatin1String(c.unit));
            const QString error = errorOf([&] {
                EXPECT_EQ(show(rows(sql)).toStdString(), std::string(c.truncated) + "|" + c.rounded)
                    << when << " to " << c.unit;
            });
            EXPECT_TRUE(error.isEmpty()) << when << " to " << c.unit << ": " << error.toStdString();
        }
    }
};

// A Friday afternoon. Years round up on 1 July, quarters on the sixteenth day of their second
// month, months on the sixteenth day; WW weeks start on the year's first weekday (Monday
// 2024-01-01), IW weeks on Monday, W weeks on the month's first weekday (Wednesday
// 2024-05-01), DAY weeks on Sunday (NLS_TERRITORY AMERICA and BRAZIL); CC is the century
// beginning in 2001 ("one greater than the first two digits of a four-digit year").
const UnitCase kAfter1970[] = {
    {"CC", "2001-01-01 00:00:00", "2001-01-01 00:00:00"},
    {"SCC", "2001-01-01 00:00:00", "2001-01-01 00:00:00"},
    {"SYYYY", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"YYYY", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"YEAR", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"SYEAR", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"YYY", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"YY", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"Y", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"IYYY", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"IYY", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"IY", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"I", "2024-01-01 00:00:00", "2024-01-01 00:00:00"},
    {"Q", "2024-04-01 00:00:00", "2024-07-01 00:00:00"},
    {"MONTH", "2024-05-01 00:00:00", "2024-06-01 00:00:00"},
    {"MON", "2024-05-01 00:00:00", "2024-06-01 00:00:00"},
    {"MM", "2024-05-01 00:00:00", "2024-06-01 00:00:00"},
    {"RM", "2024-05-01 00:00:00", "2024-06-01 00:00:00"},
    {"WW", "2024-05-13 00:00:00", "2024-05-20 00:00:00"},
    {"IW", "2024-05-13 00:00:00", "2024-05-20 00:00:00"},
    {"W", "2024-05-15 00:00:00", "2024-05-15 00:00:00"},
    {"DDD", "2024-05-17 00:00:00", "2024-05-18 00:00:00"},
    {"DD", "2024-05-17 00:00:00", "2024-05-18 00:00:00"},
    {"J", "2024-05-17 00:00:00", "2024-05-18 00:00:00"},
    {"DAY", "2024-05-12 00:00:00", "2024-05-19 00:00:00"},
    {"DY", "2024-05-12 00:00:00", "2024-05-19 00:00:00"},
    {"D", "2024-05-12 00:00:00", "2024-05-19 00:00:00"},
    {"HH", "2024-05-17 14:00:00", "2024-05-17 15:00:00"},
    {"HH12", "2024-05-17 14:00:00", "2024-05-17 15:00:00"},
    {"HH24", "2024-05-17 14:00:00", "2024-05-17 15:00:00"},
    {"MI", "2024-05-17 14:35:00", "2024-05-17 14:36:00"},
    {"mm", "2024-05-01 00:00:00", "2024-06-01 00:00:00"},
};

// A Sunday evening before 1970: 1969 began on a Wednesday, July 1969 on a Tuesday; ISO 1969
// began on Monday 1968-12-30, ISO 1970 on Monday 1969-12-29.
const UnitCase kBefore1970[] = {
    {"CC", "1901-01-01 00:00:00", "2001-01-01 00:00:00"},
    {"YYYY", "1969-01-01 00:00:00", "1970-01-01 00:00:00"},
    {"IYYY", "1968-12-30 00:00:00", "1969-12-29 00:00:00"},
    {"Q", "1969-07-01 00:00:00", "1969-07-01 00:00:00"},
    {"MM", "1969-07-01 00:00:00", "1969-08-01 00:00:00"},
    {"WW", "1969-07-16 00:00:00", "1969-07-23 00:00:00"},
    {"IW", "1969-07-14 00:00:00", "1969-07-21 00:00:00"},
    {"W", "1969-07-15 00:00:00", "1969-07-22 00:00:00"},
    {"DD", "1969-07-20 00:00:00", "1969-07-21 00:00:00"},
    {"DAY", "1969-07-20 00:00:00", "1969-07-20 00:00:00"},
    {"HH", "1969-07-20 20:00:00", "1969-07-20 20:00:00"},
    {"MI", "1969-07-20 20:17:00", "1969-07-20 20:18:00"},
};

// Where each unit turns: the reference's ROUND(TO_DATE('27-OCT-00'), 'YEAR') = 01-JAN-01 and
// TRUNC(TO_DATE('27-OCT-92'), 'YEAR') = 01-JAN-92; noon rounds up, also at day count -0.5.
const OracleCase kTurningPoints[] = {
    {"select to_char(round(to_date('27-OCT-00', 'DD-MON-RR'), 'YEAR'), 'DD-MON-YY'),"
     " to_char(trunc(to_date('27-OCT-92', 'DD-MON-RR'), 'YEAR'), 'DD-MON-YY') from dual",
     "01-JAN-01|01-JAN-92"},
    {"select to_char(round(to_date('2024-07-01', 'YYYY-MM-DD'), 'YYYY'), 'YYYY-MM-DD'),"
     " to_char(round(to_date('2024-06-30 23:59:59', 'YYYY-MM-DD HH24:MI:SS'), 'YYYY'), 'YYYY-MM-DD')"
     " from dual",
     "2025-01-01|2024-01-01"},
    {"select to_char(round(to_date('2024-05-16', 'YYYY-MM-DD'), 'Q'), 'YYYY-MM-DD'),"
     " to_char(round(to_date('2024-05-15 23:59', 'YYYY-MM-DD HH24:MI'), 'Q'), 'YYYY-MM-DD'),"
     " to_char(round(to_date('2024-05-15 23:59', 'YYYY-MM-DD HH24:MI'), 'MM'), 'YYYY-MM-DD')"
     " from dual",
     "2024-07-01|2024-04-01|2024-05-01"},
    {"select to_char(round(to_date('2024-05-17 12:00', 'YYYY-MM-DD HH24:MI')), 'YYYY-MM-DD HH24:MI'),"
     " to_char(round(to_date('2024-05-17 11:59:59', 'YYYY-MM-DD HH24:MI:SS')), 'YYYY-MM-DD HH24:MI'),"
     " to_char(round(to_date('1969-12-31 12:00', 'YYYY-MM-DD HH24:MI')), 'YYYY-MM-DD HH24:MI'),"
     " to_char(trunc(to_date('1969-12-31 12:00', 'YYYY-MM-DD HH24:MI')), 'YYYY-MM-DD HH24:MI') from dual",
     "2024-05-18 00:00|2024-05-17 00:00|1970-01-01 00:00|1969-12-31 00:00"},
    // An ISO year begins on the Monday of the week holding 4 January: 2021-01-02 is in ISO 2020.
    {"select to_char(trunc(to_date('2021-01-02', 'YYYY-MM-DD'), 'IYYY'), 'YYYY-MM-DD'),"
     " to_char(round(to_date('2024-09-10', 'YYYY-MM-DD'), 'IYYY'), 'YYYY-MM-DD') from dual",
     "2019-12-30|2024-12-30"},
    // TRUNC to the second is "ORA-01899: bad precision specifier" (a date format element that
    // is no unit); text that is no format element is not recognized.
    {"select trunc(sysdate, 'SS') from dual", "ORA-01899: bad precision specifier"},
    {"select round(sysdate, 'XX') from dual", "ORA-01821: date format not recognized"},
    {"select trunc(null), round(sysdate, '') from dual", "NULL|NULL"},
    // TRUNC(date, unit) reaching the number function still truncates the date.
    {"select to_char(trunc(to_date('2024-05-17', 'YYYY-MM-DD'), 'Q'), 'YYYY-MM-DD'),"
     " to_char(round(to_date('2024-05-17', 'YYYY-MM-DD'), 'MM'), 'YYYY-MM-DD') from dual",
     "2024-04-01|2024-06-01"},
};

// "ADD_MONTHS": the last day of a month, or a day its target month lacks, gives the target's
// last day; the time of day stays. "LAST_DAY" keeps the time as well.
const OracleCase kMonths[] = {
    {"select to_char(add_months(to_date('2024-01-31', 'YYYY-MM-DD'), 1), 'YYYY-MM-DD'),"
     " to_char(add_months(to_date('2023-01-31', 'YYYY-MM-DD'), 1), 'YYYY-MM-DD'),"
     " to_char(add_months(to_date('2024-02-29', 'YYYY-MM-DD'), 1), 'YYYY-MM-DD'),"
     " to_char(add_months(to_date('2024-02-28', 'YYYY-MM-DD'), 1), 'YYYY-MM-DD'),"
     " to_char(add_months(to_date('2024-03-31', 'YYYY-MM-DD'), -1), 'YYYY-MM-DD') from dual",
     "2024-02-29|2023-02-28|2024-03-31|2024-03-28|2024-02-29"},
    {"select to_char(add_months(to_date('2024-01-15 13:45', 'YYYY-MM-DD HH24:MI'), 12), 'YYYY-MM-DD HH24:MI'),"
     " to_char(add_months(to_date('1969-12-31 18:00', 'YYYY-MM-DD HH24:MI'), 2), 'YYYY-MM-DD HH24:MI'),"
     " to_char(add_months(to_date('1970-03-31', 'YYYY-MM-DD'), -1), 'YYYY-MM-DD'),"
     " add_months(sysdate, null) from dual",
     "2025-01-15 13:45|1970-02-28 18:00|1970-02-28|NULL"},
    {"select to_char(last_day(to_date('2024-02-10 08:30', 'YYYY-MM-DD HH24:MI')), 'YYYY-MM-DD HH24:MI'),"
     " to_char(last_day(to_date('1900-02-10', 'YYYY-MM-DD')), 'YYYY-MM-DD'), last_day(null) from dual",
     "2024-02-29 08:30|1900-02-28|NULL"},
};

// "MONTHS_BETWEEN": whole when the days of the month match or both are last days, otherwise
// the rest counts in 31-day months, time included; the reference's MONTHS_BETWEEN(02-02-1995,
// 01-01-1995) = 1.03225806.
const OracleCase kMonthsBetween[] = {
    {"select round(months_between(to_date('02-02-1995', 'MM-DD-YYYY'), to_date('01-01-1995', 'MM-DD-YYYY')), 8)"
     " from dual",
     "1.03225806"},
    {"select months_between(to_date('2024-03-31', 'YYYY-MM-DD'), to_date('2024-02-29', 'YYYY-MM-DD')),"
     " months_between(to_date('2024-01-15 10:00', 'YYYY-MM-DD HH24:MI'), to_date('2024-03-15', 'YYYY-MM-DD')),"
     " months_between(to_date('1969-07-20', 'YYYY-MM-DD'), to_date('1970-01-20', 'YYYY-MM-DD')) from dual",
     "1|-2|-6"},
    // The same day of the month is whole even with different times; otherwise 1.5 days are 1.5/31.
    {"select months_between(to_date('2024-02-01 12:00', 'YYYY-MM-DD HH24:MI'), to_date('2024-01-01', 'YYYY-MM-DD')),"
     " round(months_between(to_date('2024-01-02 12:00', 'YYYY-MM-DD HH24:MI'), to_date('2024-01-01',"
     " 'YYYY-MM-DD')), 10), round(months_between(to_date('2024-03-01', 'YYYY-MM-DD'), to_date('2024-02-29',"
     " 'YYYY-MM-DD')), 10), months_between(sysdate, null) from dual",
     "1|0.0483870968|0.0967741935|NULL"},
};

} // namespace

TEST_F(DateFunctionsTest, RoundAndTruncToEveryUnit)
{
    expectUnits("2024-05-17 14:35:50", kAfter1970);
}

TEST_F(DateFunctionsTest, RoundAndTruncBefore1970)
{
    expectUnits("1969-07-20 20:17:40", kBefore1970);
}

TEST_F(DateFunctionsTest, UnitsTurnWhereOracleTurnsThem)
{
    expectOracle(kTurningPoints);
}

TEST_F(DateFunctionsTest, AddMonthsAndLastDayKeepMonthEnds)
{
    expectOracle(kMonths);
}

TEST_F(DateFunctionsTest, MonthsBetweenCountsTheRestIn31DayMonths)
{
    expectOracle(kMonthsBetween);
}
