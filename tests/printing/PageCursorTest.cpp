#include "platform/report/viewer/PageCursor.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using report::PageCursor;

// One step on the cursor and what it must give: the page shown after it and whether the step
// showed a page (the viewer's page-change notification).
struct Step {
    char op;   // M pages made, F finished, R request, N next, P prior, L last
    int arg;
    int current;
    bool shown;
};

struct Scenario {
    std::string name;
    std::vector<Step> steps;
};

bool apply(PageCursor& c, const Step& s)
{
    switch (s.op) {
    case 'M': return c.pagesMade(s.arg);
    case 'F': return c.finished(s.arg);
    case 'R': return c.request(s.arg);
    case 'N': return c.next();
    case 'P': return c.prior();
    case 'L': return c.last();
    }
    ADD_FAILURE() << "unknown step " << s.op;
    return false;
}

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class PageCursorScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(PageCursorScenario, ShowsTheExpectedPageAfterEveryStep)
{
    PageCursor cursor;
    cursor.reset();
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++ << " " << step.op << step.arg);
        EXPECT_EQ(apply(cursor, step), step.shown);
        EXPECT_EQ(cursor.current(), step.current);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, PageCursorScenario,
    ::testing::Values(
        Scenario{"FirstPageShowsAsSoonAsItIsMade", {{'M', 1, 1, true}, {'M', 2, 1, false}, {'F', 2, 1, false}}},
        Scenario{"PageNotMadeYetWaitsAndShowsOnArrival",
                 {{'M', 1, 1, true}, {'R', 3, 1, false}, {'M', 2, 1, false}, {'M', 3, 3, true}, {'M', 4, 3, false}}},
        Scenario{"LastPageDuringGenerationWaitsForTheEnd",
                 {{'M', 1, 1, true}, {'L', 0, 1, false}, {'M', 5, 1, false}, {'F', 6, 6, true}}},
        Scenario{"RequestBeyondTheEndShowsTheLastPage", {{'M', 1, 1, true}, {'R', 9, 1, false}, {'F', 4, 4, true}}},
        Scenario{"NewerRequestReplacesAWaitingOne",
                 {{'M', 1, 1, true}, {'R', 5, 1, false}, {'R', 1, 1, true}, {'M', 5, 1, false}}},
        Scenario{"ZeroAndNegativeMeanTheFirstPage",
                 {{'F', 4, 1, true}, {'R', 3, 3, true}, {'R', 0, 1, true}, {'R', 3, 3, true}, {'R', -7, 1, true}}},
        Scenario{"BeyondTheLastOnceCompleteIsTheLast", {{'F', 4, 1, true}, {'R', 40, 4, true}, {'N', 0, 4, true}}},
        Scenario{"PriorOnTheFirstPageStaysAndStillAnswers", {{'F', 3, 1, true}, {'P', 0, 1, true}}},
        Scenario{"NextWalksThePagesMade", {{'M', 2, 1, true}, {'N', 0, 2, true}, {'N', 0, 2, false}, {'M', 3, 3, true}}},
        Scenario{"NoPagesShowNothing", {{'R', 2, 0, false}, {'F', 0, 0, false}, {'L', 0, 0, false}}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

} // namespace
