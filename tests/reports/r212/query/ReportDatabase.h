#pragma once
#include "platform/db/Database.h"
#include <QDate>
#include <memory>

namespace r212test {

// The test plant's demo database plus a small production line of known answers: line 901 on
// 03/02/2001, lot 90201 with three samples (heavier than its box, lighter than its box, no
// box) and a non-sample, lot 90202 with one sample made at 23:59:59.
inline constexpr double kFixtureLine = 901;
inline const QDate kFixtureDay(2001, 2, 3);

// Puts the line above into the test plant's database, once per process (for a program started
// by the test, which logs in by itself).
void fillReportFixture();

// Logged in as Data_Base with the suite's role and company 1, as the module's own log-in
// leaves it. Fills the fixture once per process.
std::unique_ptr<db::Database> openReportDatabase();

// The demo's line with the most samples over its last 30 days, and that range.
struct DemoRange {
    double line = 0;
    QDate from;
    QDate to;
};
DemoRange busiestDemoLine();

} // namespace r212test
