// Local date-times read from day counts: the same values the engine's own conversion gives, in
// zones with and without changes of offset.
#include "platform/db/LocalDates.h"
#include "platform/db/sqlite/OracleDate.h"
#include <QStringList>
#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

using db::LocalDates;

namespace {

// The process's local zone for one test; the one before comes back at the end.
class LocalZone {
public:
    explicit LocalZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (had_)
            qputenv("TZ", before_);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    bool had_;
    QByteArray before_;
};

QString describe(const QDateTime& dt)
{
    if (!dt.isValid())
        return QStringLiteral("invalid");
    return QStringLiteral("%1 spec %2 offset %3%4")
        .arg(dt.toString(Qt::ISODateWithMs))
        .arg(int(dt.timeSpec()))
        .arg(dt.offsetFromUtc())
        .arg(dt.isDaylightTime() ? QStringLiteral(" dst") : QString());
}

qint64 dayNumber(int year, int month, int day)
{
    return QDate(1970, 1, 1).daysTo(QDate(year, month, day));
}

// Values of the days around each given day, one day after the other: times spread over the day,
// its last second and a fraction that rounds up to the next midnight; then the same days
// alternating with the days that share their places in the cache. Returns the values whose
// date-time differs from the engine's conversion.
QStringList differences(const std::vector<qint64>& days)
{
    LocalDates dates;
    QStringList out;
    const auto check = [&](double value) {
        const QDateTime want = db::sqlite::fromDayCount(value);
        const QDateTime got = dates.fromDayCount(value);
        if (got != want || describe(got) != describe(want))
            out << QStringLiteral("%1: %2, not %3").arg(value, 0, 'f', 6).arg(describe(got), describe(want));
    };
    for (const bool alternate : {false, true}) {
        for (const qint64 around : days) {
            for (qint64 day = around - 1; day <= around + 1; ++day) {
                for (int second = 0; second < 86400; second += 613) {
                    check(double(day) + second / 86400.0);
                    if (alternate)
                        check(double(day + 256) + second / 86400.0);
                }
                check(double(day) + 86399 / 86400.0);
                check(double(day) + 0.9999999);
            }
        }
    }
    return out;
}

} // namespace

TEST(LocalDates, SameValuesAsTheEngineAcrossChangesOfOffset)
{
    const struct {
        const char* zone;
        int januaryOffset;   // seconds east of UTC on 2024-01-15, to prove the zone is in force
        std::vector<qint64> days;
    } cases[] = {
        {"UTC", 0, {dayNumber(2024, 2, 29), dayNumber(1969, 12, 31)}},
        // One hour forward at 02:00 and back at 03:00.
        {"Europe/Berlin", 3600, {dayNumber(2024, 3, 31), dayNumber(2024, 10, 27)}},
        // Summer time began at midnight (no 00:00 that day) and ended at midnight (23:00 twice).
        {"America/Sao_Paulo", -10800, {dayNumber(2018, 11, 4), dayNumber(2019, 2, 16)}},
        // Half an hour.
        {"Australia/Lord_Howe", 39600, {dayNumber(2024, 4, 7), dayNumber(2024, 10, 6)}},
    };
    for (const auto& c : cases) {
        const LocalZone zone(c.zone);
        ASSERT_EQ(QDateTime(QDate(2024, 1, 15), QTime(12, 0)).offsetFromUtc(), c.januaryOffset)
            << c.zone << " is not available";
        const QStringList wrong = differences(c.days);
        EXPECT_TRUE(wrong.isEmpty()) << c.zone << ": " << wrong.size() << " differ, as "
                                     << wrong.mid(0, 5).join(QStringLiteral("; ")).toStdString();
    }
}

TEST(LocalDates, ValuesBeyondDatesAreInvalid)
{
    LocalDates dates;
    for (const double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1e300, -1e300})
        EXPECT_FALSE(dates.fromDayCount(v).isValid()) << v;
    EXPECT_EQ(dates.fromDayCount(-0.5), QDateTime(QDate(1969, 12, 31), QTime(12, 0)));
}
