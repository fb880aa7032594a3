// The screen device: pages reach the viewer one by one while the rest is still being made.
#include "ReportTestSupport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace report {
namespace {

// Records what the screen job hands the viewer; done is set by either finished or failed, and
// runEventsUntil polls it.
struct RecordingSink : PageSink {
    MemoryReader* rows = nullptr;
    std::vector<PagePtr> pages;
    std::vector<int> rowsReadAtPage;
    QStringList statuses;
    int finishedWith = -1;
    std::exception_ptr error;
    bool done = false;

    void pageAdded(const PagePtr& page) override
    {
        pages.push_back(page);
        // Snapshots how many rows had been read when each page arrived, so the test can see pages
        // arrive before the reading ends.
        rowsReadAtPage.push_back(rows ? rows->rowsRead() : 0);
    }
    void statusChanged(const QString& status) override { statuses << status; }
    void finished(int pageCount) override
    {
        finishedWith = pageCount;
        done = true;
    }
    void failed(std::exception_ptr e) override
    {
        error = e;
        done = true;
    }
};

// Runs queued events until the sink reports an end or 20 seconds pass; done is read by reference
// so the callbacks' change is seen.
void runEventsUntil(const bool& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000)
        QCoreApplication::processEvents();
}

TEST(ScreenDevice, HandsPagesOverAsTheyAreMadeThenFinishes)
{
    MemoryReader rows = test::sampleRows(40, 20);
    RecordingSink sink;
    sink.rows = &rows;
    Report report(test::sampleLayout());
    report.setPipeline(&rows);
    report.setScreen(&sink);
    report.setFormatSettings(test::brazilian());
    report.setDeviceType("Screen");

    ASSERT_TRUE(report.print());
    EXPECT_TRUE(sink.pages.empty());   // print() returns before the first page is made
    runEventsUntil(sink.done);

    ASSERT_FALSE(sink.error);
    ASSERT_GT(sink.pages.size(), 5u);
    EXPECT_EQ(sink.finishedWith, static_cast<int>(sink.pages.size()));
    // Page 1 reached the viewer when a fraction of the rows had been read.
    EXPECT_LT(sink.rowsReadAtPage.front(), 800 / 5);
    for (size_t i = 0; i < sink.pages.size(); ++i)
        EXPECT_EQ(sink.pages[i]->number, static_cast<int>(i) + 1);
    EXPECT_EQ(sink.statuses.front(), "Gerando página 1...");
    EXPECT_TRUE(sink.statuses.contains("Gerando página 2..."));
    EXPECT_EQ(sink.statuses.back(), QStringLiteral("%1 páginas").arg(sink.pages.size()));
}

// A data source that fails after some rows, as a database may.
class FailingReader : public MemoryReader {
public:
    FailingReader() : MemoryReader(test::sampleRows(30, 10)) {}
    bool next() override
    {
        // rowsRead is checked before the read, so the call after 150 rows throws.
        if (rowsRead() >= 150)
            throw std::runtime_error("ORA-01013: user requested cancel of current operation");
        return MemoryReader::next();
    }
};

TEST(ScreenDevice, AFailureReachesTheSinkAndKeepsThePagesMade)
{
    FailingReader rows;
    RecordingSink sink;
    Report report(test::sampleLayout());
    report.setPipeline(&rows);
    report.setScreen(&sink);
    report.print();
    runEventsUntil(sink.done);

    ASSERT_TRUE(sink.error);
    EXPECT_EQ(sink.finishedWith, -1);
    EXPECT_FALSE(sink.pages.empty());
    // The job stops after the failure instead of waiting for more rows.
    EXPECT_FALSE(report.screenJob()->running());
    try {
        std::rethrow_exception(sink.error);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ORA-01013: user requested cancel of current operation");
    }
}

TEST(ScreenDevice, CancelStopsHandingOverPages)
{
    MemoryReader rows = test::sampleRows(40, 20);
    RecordingSink sink;
    Report report(test::sampleLayout());
    report.setPipeline(&rows);
    report.setScreen(&sink);
    report.print();
    // Waits with no time limit until two pages have reached the sink, then cancels.
    while (sink.pages.size() < 2)
        QCoreApplication::processEvents();
    report.screenJob()->cancel();
    const size_t made = sink.pages.size();
    // Fifty rounds of events give any page still queued the chance to arrive; none may.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(sink.pages.size(), made);
    // A cancelled job calls neither finished nor failed.
    EXPECT_FALSE(sink.done);
}

TEST(ScreenDevice, WithoutAViewerTheScreenDeviceIsAnError)
{
    Report report(test::sampleLayout());
    report.setDeviceType("Screen");
    // With no sink set, print() throws at once rather than starting a job.
    EXPECT_THROW(report.print(), ReportError);
}

} // namespace
} // namespace report
