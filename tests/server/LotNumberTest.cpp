#include "server/LotNumber.h"
#include <gtest/gtest.h>

namespace {

TEST(LotNumber, WritesEachFormat)
{
    const QDate d(2024, 3, 15);   // day 75 of a leap year
    struct Case {
        int format;
        const char* code;
        qint64 sequence;
        const char* expected;
    } cases[] = {
        {1, "10101", 7, "L240315-0007"},
        {2, "10101", 7, "150324/007"},
        {3, "10101", 7, "24075-0007"},
        {4, "10101", 7, "10101/15032024/0007"},
        // Unknown formats fall back to the domestic one.
        {0, "10101", 7, "L240315-0007"},
        {99, "10101", 7, "L240315-0007"},
        // Wider values are written whole, never cut.
        {1, "10101", 123456, "L240315-123456"},
        {2, "10101", 1234, "150324/1234"},
        {3, "10101", 123456, "24075-123456"},
        {4, "12345678901234567890", 123456, "12345678901234567890/15032024/123456"},
        {4, "", 1, "/15032024/0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(server::formatLotNumber(d, QString::fromUtf8(c.code), c.sequence, c.format),
                  QString::fromUtf8(c.expected))
            << "format " << c.format;
}

TEST(LotNumber, JulianDayFollowsTheCalendar)
{
    EXPECT_EQ(server::formatLotNumber(QDate(2023, 12, 31), QStringLiteral("1"), 1, 3), QStringLiteral("23365-0001"));
    EXPECT_EQ(server::formatLotNumber(QDate(2024, 12, 31), QStringLiteral("1"), 1, 3), QStringLiteral("24366-0001"));
    EXPECT_EQ(server::formatLotNumber(QDate(2024, 1, 1), QStringLiteral("1"), 1, 3), QStringLiteral("24001-0001"));
}

TEST(LotNumber, EveryYearKeepsItsFieldWidths)
{
    EXPECT_EQ(server::formatLotNumber(QDate(5, 1, 2), QStringLiteral("1"), 1, 1), QStringLiteral("L050102-0001"));
    EXPECT_EQ(server::formatLotNumber(QDate(5, 1, 2), QStringLiteral("1"), 1, 4), QStringLiteral("1/02010005/0001"));
    EXPECT_EQ(server::formatLotNumber(QDate(9999, 12, 31), QStringLiteral("1"), 12, 2), QStringLiteral("311299/012"));
    EXPECT_EQ(server::formatLotNumber(QDate(2000, 2, 29), QStringLiteral("1"), 0, 3), QStringLiteral("00060-0000"));
}

} // namespace
