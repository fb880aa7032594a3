#include "module/ClockCheck.h"
#include <gtest/gtest.h>

TEST(ClockCheckTest, MoreThanThreeHoursEitherWayDisagrees)
{
    const QDateTime local(QDate(2026, 12, 16), QTime(10, 0));
    struct Case {
        int secondsAhead;
        bool disagree;
    };
    const Case cases[] = {
        {0, false},
        {2 * 3600 + 59 * 60, false},
        {3 * 3600, false},          // exactly 0.125 day is accepted
        {3 * 3600 + 1, true},
        {3 * 3600 + 60, true},
        {-(2 * 3600 + 59 * 60), false},
        {-3 * 3600, false},
        {-(3 * 3600 + 60), true},
        {-30 * 3600, true},          // across midnight and days
    };
    for (const Case& c : cases)
        EXPECT_EQ(module::clocksDisagree(local.addSecs(c.secondsAhead), local), c.disagree) << c.secondsAhead;
}
