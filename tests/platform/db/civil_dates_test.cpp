// DATE values hold no zone: under the plant's own zone, where the clocks went from 00:00 to
// 01:00 on the day summer time began, every wall-clock time still exists, in the engine, its
// binds, its cursor values and the texts read as dates. Oracle's SQL Language Reference,
// "Datetime and Interval Data Types": DATE stores year, month, day, hour, minute and second,
// with no time zone; "ROUND and TRUNC Date Functions": TRUNC(date) is the day at 00:00.
#include "SqliteTestSupport.h"
#include "platform/db/CivilTime.h"
#include "platform/db/Database.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/db/oracle/OracleDate.h"

using namespace sqlite_test;
using db::civilDateTime;

namespace {

// Days when Brazil's summer time began at midnight, and the last hour that happened twice.
const QDate kSummerStarts[] = {QDate(1985, 11, 2), QDate(1999, 10, 3), QDate(2017, 10, 15), QDate(2018, 11, 4)};
const QDateTime kRepeatedHour = civilDateTime(QDate(2019, 2, 16), QTime(23, 30));

// Every test program runs under America/Sao_Paulo (support/TestEnvironment.cpp).
class CivilDatesTest : public DriverTest {};

} // namespace

TEST_F(CivilDatesTest, EveryMidnightAndHourOfTheDaysSummerTimeBeganIsADate)
{
    for (const QDate& day : kSummerStarts) {
        const QString text = day.toString(QStringLiteral("dd/MM/yyyy"));
        const QString sql = QStringLiteral(
            "select to_date('%1', 'DD/MM/YYYY') d, trunc(to_date('%1 00:30', 'DD/MM/YYYY HH24:MI')) t,"
            " to_char(to_date('%1', 'DD/MM/YYYY') + 1/24, 'DD/MM/YYYY HH24:MI') h,"
            " (to_date('%1 02:00', 'DD/MM/YYYY HH24:MI') - to_date('%1', 'DD/MM/YYYY')) * 24 hours,"
            " case when to_date('%1 00:30', 'DD/MM/YYYY HH24:MI') between to_date('%1', 'DD/MM/YYYY')"
            " and to_date('%1 00:59', 'DD/MM/YYYY HH24:MI') then 'in' else 'out' end inside from dual").arg(text);
        const std::vector<Row> got = rows(sql);
        ASSERT_EQ(got.size(), 1u) << sql.toStdString();
        EXPECT_EQ(got[0][0].toDateTime(), civilDateTime(day)) << text.toStdString();
        EXPECT_EQ(got[0][1].toDateTime(), civilDateTime(day)) << text.toStdString();
        EXPECT_EQ(show(got[0][2]), text + QStringLiteral(" 01:00"));
        EXPECT_EQ(show(got[0][3]), QStringLiteral("2"));
        EXPECT_EQ(show(got[0][4]), QStringLiteral("in"));
    }
}

TEST_F(CivilDatesTest, BindsStoreAndReadBackTheWallClockAsGiven)
{
    exec(QStringLiteral("create table zepra.coleta (id number(4), quando date)"));
    const QDateTime times[] = {civilDateTime(QDate(2018, 11, 4)), civilDateTime(QDate(2018, 11, 4), QTime(0, 30, 15)),
                               kRepeatedHour, kRepeatedHour.addSecs(3600)};
    for (int i = 0; i < 4; ++i)
        exec(QStringLiteral("insert into zepra.coleta values (:id, :quando)"),
             {number(QStringLiteral("id"), i), date(QStringLiteral("quando"), times[i])});
    const std::vector<Row> got = rows(QStringLiteral("select quando, to_char(quando, 'DD/MM/YYYY HH24:MI:SS') from zepra.coleta order by id"));
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i][0].toDateTime(), times[i]) << i;
        EXPECT_EQ(got[i][1].toString(), times[i].toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))) << i;
    }
    // Compared in the statement with a bound day: the samples of 04/11/2018 from its midnight.
    EXPECT_EQ(show(rows(QStringLiteral("select count(*) from zepra.coleta where quando >= :dia and quando < :dia + 1"),
                        {date(QStringLiteral("dia"), civilDateTime(QDate(2018, 11, 4)))})),
              QStringLiteral("2"));
    // A local value bound (a clock read) stores the wall clock it shows.
    const QDateTime local(QDate(2019, 1, 10), QTime(14, 0));
    EXPECT_EQ(show(rows(QStringLiteral("select to_char(:d, 'DD/MM/YYYY HH24:MI') from dual"),
                        {date(QStringLiteral("d"), local)})),
              QStringLiteral("10/01/2019 14:00"));
}

TEST_F(CivilDatesTest, TheCursorAndTextsReadAsDatesKeepTheDay)
{
    db::Database database{QStringLiteral("Data_Base")};
    database.setParams(params());
    db::Query q;
    q.setText(QStringLiteral("select to_date('04/11/2018', 'DD/MM/YYYY') d, '04/11/2018' t,"
                             " to_date('16/02/2019 23:30', 'DD/MM/YYYY HH24:MI') r from dual"));
    q.open();
    EXPECT_EQ(q.field(0).asDateTime(), civilDateTime(QDate(2018, 11, 4)));
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("04/11/2018"));
    EXPECT_EQ(q.field(1).asDateTime(), civilDateTime(QDate(2018, 11, 4)));
    EXPECT_EQ(q.field(2).asDateTime(), kRepeatedHour);
    EXPECT_EQ(q.field(2).asString(), QStringLiteral("16/02/2019 23:30:00"));
    EXPECT_EQ(db::FormatSettings::dateTimeToText(q.field(0).asDateTime()), QStringLiteral("04/11/2018"));
}

TEST(CivilTime, EveryDayCountOfTheSummerTimeYearsRoundTrips)
{
    // Every midnight and every half hour of 1985 to 2019, the years Brazil changed its clocks.
    const double first = double(QDate(1970, 1, 1).daysTo(QDate(1985, 1, 1)));
    const double last = double(QDate(1970, 1, 1).daysTo(QDate(2020, 1, 1)));
    int wrong = 0;
    for (double day = first; day < last; ++day)
        for (int half = 0; half < 48; ++half) {
            const double count = day + half / 48.0;
            const QDateTime dt = db::sqlite::fromDayCount(count);
            if (!dt.isValid() || db::sqlite::toDayCount(dt) != count || dt.time() != QTime(half / 2, half % 2 * 30))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(CivilTime, ClockReadingsAndTextsBecomeCivilWithTheirWallClock)
{
    const QDateTime local(QDate(2019, 2, 16), QTime(23, 30));
    EXPECT_EQ(db::toCivil(local), kRepeatedHour);
    EXPECT_FALSE(db::toCivil(QDateTime()).isValid());
    EXPECT_EQ(db::civilFromString(QStringLiteral("04/11/2018"), QStringLiteral("dd/MM/yyyy")),
              civilDateTime(QDate(2018, 11, 4)));
    EXPECT_EQ(db::civilFromString(QStringLiteral("04/11/2018 00:15"), QStringLiteral("dd/MM/yyyy HH:mm")),
              civilDateTime(QDate(2018, 11, 4), QTime(0, 15)));
    EXPECT_FALSE(db::civilFromString(QStringLiteral("31/02/2018"), QStringLiteral("dd/MM/yyyy")).isValid());
    const QDateTime now = db::civilNow();
    const QDateTime clock = QDateTime::currentDateTime();
    EXPECT_LE(std::abs(now.secsTo(db::toCivil(clock))), 5);
}
