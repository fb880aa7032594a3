// Dates as day counts and Oracle's format masks.
#include "platform/db/CivilTime.h"
#include "platform/db/oracle/OracleDate.h"
#include "platform/db/sqlite/functions/OracleFunctions.h"
#include <gtest/gtest.h>

using namespace db::sqlite;
using db::civilDateTime;

TEST(DialectDate, DayCountsHaveMidnightAsWholePartAndWholeSeconds)
{
    const QDateTime midnight = civilDateTime(QDate(2024, 2, 5), QTime(0, 0));
    EXPECT_EQ(toDayCount(midnight), 19758.0);
    EXPECT_EQ(fromDayCount(19758.0), midnight);
    // Rounded to the second, both ways; 23:59:59.6 becomes the next midnight.
    EXPECT_EQ(fromDayCount(toDayCount(civilDateTime(QDate(2024, 2, 5), QTime(13, 30, 0, 499)))),
              civilDateTime(QDate(2024, 2, 5), QTime(13, 30, 0)));
    EXPECT_EQ(fromDayCount(toDayCount(civilDateTime(QDate(2024, 2, 5), QTime(23, 59, 59, 600)))),
              civilDateTime(QDate(2024, 2, 6), QTime(0, 0)));
    // A day's start plus 0.99999 is 23:59:59.136, so the day's last whole second lies before it.
    EXPECT_LT(toDayCount(civilDateTime(QDate(2024, 2, 5), QTime(23, 59, 59))), 19758.0 + 0.99999);
    EXPECT_EQ(fromDayCount(-0.5), civilDateTime(QDate(1969, 12, 31), QTime(12, 0)));
}

// Oracle's years run from 4712 BC to 9999 AD; a day count beyond them, as an overflowing
// expression leaves, is no date rather than a wrapped-around one.
TEST(DialectDate, DayCountsBeyondOraclesYearsAreNoDate)
{
    const double first = double(QDate(1970, 1, 1).daysTo(QDate(-4712, 1, 1)));
    const double last = double(QDate(1970, 1, 1).daysTo(QDate(9999, 12, 31)));
    EXPECT_EQ(fromDayCount(first), civilDateTime(QDate(-4712, 1, 1), QTime(0, 0)));
    EXPECT_EQ(fromDayCount(last + 0.5), civilDateTime(QDate(9999, 12, 31), QTime(12, 0)));
    for (const double beyond : {last + 1, first - 0.5, 2.6183e+122, -1e300, 1e19})
        EXPECT_FALSE(fromDayCount(beyond).isValid()) << beyond;
}

TEST(DialectDate, FormatMasks)
{
    const QDateTime dt = civilDateTime(QDate(2024, 3, 7), QTime(15, 4, 9));
    const struct {
        const char* mask;
        const char* text;
    } cases[] = {
        {"DD/MM/YYYY", "07/03/2024"},
        {"DD/MM/YYYY HH24:MI:SS", "07/03/2024 15:04:09"},
        {"DD-MON-RR", "07-MAR-24"},
        {"dd-Mon-yyyy", "07-Mar-2024"},
        {"FMDD/MM/YYYY", "7/3/2024"},
        {"HH:MI AM", "03:04 PM"},
        {"Day, DD \"de\" Month", "Thursday , 07 de March    "},
        {"DDD Q D", "067 1 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(dt, QString::fromUtf8(c.mask)), QString::fromUtf8(c.text)) << c.mask;
    EXPECT_TRUE(formatDate(dt, QStringLiteral("DD/XX")).isNull());
    EXPECT_TRUE(isDateMask(QStringLiteral("DD/MM/YYYY")));
    EXPECT_FALSE(isDateMask(QStringLiteral("999G990D00")));
}

TEST(DialectDate, ParseMasksLikeOracleOrGiveItsError)
{
    const struct {
        const char* text;
        const char* mask;
        QDateTime expected;
        const char* error;
    } cases[] = {
        {"05/02/2024", "DD/MM/YYYY", civilDateTime(QDate(2024, 2, 5), QTime(0, 0)), ""},
        {" 5/2/2024 ", "DD/MM/YYYY", civilDateTime(QDate(2024, 2, 5), QTime(0, 0)), ""},
        {"05-02-2024 23:59:59", "DD/MM/YYYY HH24:MI:SS", civilDateTime(QDate(2024, 2, 5), QTime(23, 59, 59)), ""},
        {"07-mar-24", "DD-MON-RR", civilDateTime(QDate(2024, 3, 7), QTime(0, 0)), ""},
        {"07-MARCH-1999", "DD-MONTH-YYYY", civilDateTime(QDate(1999, 3, 7), QTime(0, 0)), ""},
        {"01/01/95", "DD/MM/RR", civilDateTime(QDate(1995, 1, 1), QTime(0, 0)), ""},
        {"03:04 PM", "HH:MI AM", {}, ""},
        {"32/01/2024", "DD/MM/YYYY", {}, "ORA-01847"},
        // Oracle Database Error Messages: ORA-01839 "date not valid for month specified" for a day
        // of 1 to 31 that the month lacks; ORA-01847 for a day no month has.
        {"31/04/2024", "DD/MM/YYYY", {}, "ORA-01839"},
        {"29/02/2023", "DD/MM/YYYY", {}, "ORA-01839"},
        {"29/02/2024", "DD/MM/YYYY", civilDateTime(QDate(2024, 2, 29), QTime(0, 0)), ""},
        {"00/01/2024", "DD/MM/YYYY", {}, "ORA-01847"},
        {"01/13/2024", "DD/MM/YYYY", {}, "ORA-01843"},
        {"01/XX/2024", "DD/MON/YYYY", {}, "ORA-01843"},
        {"01/02", "DD/MM/YYYY", {}, "ORA-01840"},
        // Punctuation may be left out after a number given with all its digits, not after one
        // cut short ("String-to-Date Conversion Rules").
        {"0102/2024", "DD/MM/YYYY", civilDateTime(QDate(2024, 2, 1), QTime(0, 0)), ""},
        {"01x02/2024", "DD/MM/YYYY", {}, "ORA-01861"},
        {"1x02/2024", "DD/MM/YYYY", {}, "ORA-01861"},
        {"01/02/2024 10", "DD/MM/YYYY", {}, "ORA-01830"},
        {"ab/02/2024", "DD/MM/YYYY", {}, "ORA-01858"},
        {"01/02/2024", "DD/XX", {}, "ORA-01821"},
    };
    for (const auto& c : cases) {
        QString error;
        const QDateTime dt = parseDate(QString::fromUtf8(c.text), QString::fromUtf8(c.mask), &error);
        if (*c.error) {
            EXPECT_FALSE(dt.isValid()) << c.text;
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << c.text << ": " << error.toStdString();
        } else if (c.expected.isValid()) {
            EXPECT_EQ(dt, c.expected) << c.text << ": " << error.toStdString();
        } else {
            EXPECT_EQ(dt.time(), QTime(15, 4)) << c.text;   // the date defaults to this month's first day
            EXPECT_EQ(dt.date().day(), 1);
        }
    }
}

TEST(DialectDate, NumbersAreWrittenAsOracleWritesThem)
{
    EXPECT_EQ(oracleNumberText(12.0, QLatin1Char('.')), QStringLiteral("12"));
    EXPECT_EQ(oracleNumberText(-12.5, QLatin1Char(',')), QStringLiteral("-12,5"));
    EXPECT_EQ(oracleNumberText(0.5, QLatin1Char('.')), QStringLiteral(".5"));
    EXPECT_EQ(oracleNumberText(-0.25, QLatin1Char('.')), QStringLiteral("-.25"));
    EXPECT_EQ(oracleNumberText(0.1 + 0.2, QLatin1Char('.')), QStringLiteral(".3"));
    EXPECT_EQ(oracleNumberText(1e20, QLatin1Char('.')), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(oracleNumberText(1.5e-7, QLatin1Char('.')), QStringLiteral(".00000015"));
}
