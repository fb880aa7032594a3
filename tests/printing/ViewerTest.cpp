#include "PreviewSampleReport.h"
#include "PrintingTestSupport.h"
#include "platform/report/ReportError.h"
#include "platform/report/Units.h"
#include "platform/report/viewer/Viewer.h"
#include "printing/PreviewPrinterDialog.h"
#include <QImage>
#include <algorithm>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace printingtest;
using report::Viewer;
using report::Zoom;
using report::ZoomSetting;

// A viewer in a shown window of a fixed size.
class ViewerTest : public ::testing::Test {
protected:
    ViewerTest() : viewer(new Viewer)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(viewer);
        window.resize(800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void generate(SampleReport& sample)
    {
        viewer->setReport(&sample.report());
        viewer->generate();
    }

    double realPageWidth() const { return 210.0 * viewer->logicalDpiX() / report::units::kMmPerInch; }

    QWidget window;
    Viewer* viewer;
};

TEST_F(ViewerTest, FirstPageShowsWhileLaterPagesAreStillBeingMade)
{
    SampleReport sample(6);
    QStringList statuses;
    int pagesAtFirstShow = -1;
    bool generatingAtFirstShow = false;
    QObject::connect(viewer, &Viewer::statusTextChanged, [&](const QString& s) { statuses << s; });
    QObject::connect(viewer, &Viewer::pageChanged, [&](int page) {
        if (pagesAtFirstShow < 0 && page == 1) {
            pagesAtFirstShow = viewer->pageCount();
            generatingAtFirstShow = viewer->generating();
        }
    });
    generate(sample);
    EXPECT_EQ(viewer->absolutePageNo(), 0) << "generate returns before any page is made";

    ASSERT_TRUE(waitUntil([&] { return viewer->complete(); }));
    EXPECT_EQ(pagesAtFirstShow, 1);
    EXPECT_TRUE(generatingAtFirstShow);
    EXPECT_EQ(viewer->pageCount(), 6);
    EXPECT_EQ(viewer->absolutePageNo(), 1);
    ASSERT_GE(statuses.size(), 3);
    EXPECT_EQ(statuses.front(), "Gerando página 1...");
    EXPECT_TRUE(statuses.contains("Gerando página 4..."));
    EXPECT_EQ(viewer->status(), "Página 1 de 6");

    viewer->lastPage();
    EXPECT_EQ(viewer->status(), "Página 6 de 6");
}

TEST_F(ViewerTest, LastPageAskedDuringGenerationShowsOnceItIsMade)
{
    SampleReport sample(25);
    QList<int> shown;
    QObject::connect(viewer, &Viewer::pageChanged, [&](int page) { shown << page; });
    generate(sample);
    ASSERT_TRUE(waitUntil([&] { return viewer->absolutePageNo() == 1; }));
    ASSERT_TRUE(viewer->generating());
    viewer->lastPage();
    EXPECT_EQ(viewer->absolutePageNo(), 1) << "page 1 stays until the last page exists";

    ASSERT_TRUE(waitUntil([&] { return viewer->complete(); }));
    EXPECT_EQ(viewer->absolutePageNo(), 25);
    EXPECT_EQ(shown, (QList<int>{1, 25}));
}

struct ZoomCase {
    const char* name;
    Zoom zoom;
};

TEST_F(ViewerTest, ZoomSizesThePageByItsSettingAndPercentage)
{
    SampleReport sample(2);
    generate(sample);
    ASSERT_TRUE(waitUntil([&] { return viewer->complete(); }));
    const int gap = Viewer::kPageGap;
    const double real = realPageWidth();
    const ZoomCase cases[] = {
        {"page width", {ZoomSetting::PageWidth, 100}}, {"whole page", {ZoomSetting::WholePage, 100}},
        {"10%", {ZoomSetting::Percentage, 10}},        {"75%", {ZoomSetting::Percentage, 75}},
        {"100%", {ZoomSetting::Percentage, 100}},      {"150%", {ZoomSetting::Percentage, 150}},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.zoom.setting == ZoomSetting::Percentage)
            viewer->setZoomPercentage(c.zoom.percentage);
        else
            viewer->setZoomSetting(c.zoom.setting);
        QTest::qWait(0);
        const QSize page = viewer->pageSizeOnScreen();
        switch (c.zoom.setting) {
        case ZoomSetting::PageWidth:
            EXPECT_NEAR(page.width() + 2 * gap, viewer->clientWidth(), 1);
            EXPECT_EQ(viewer->horizontalBar().range(), viewer->clientWidth()) << "nothing to scroll sideways";
            EXPECT_EQ(viewer->verticalBar().range(), page.height() + 2 * gap);
            break;
        case ZoomSetting::WholePage:
            EXPECT_LE(page.width() + 2 * gap, viewer->clientWidth() + 1);
            EXPECT_NEAR(page.height() + 2 * gap, viewer->clientHeight(), 1);
            EXPECT_EQ(viewer->verticalBar().range(), viewer->clientHeight()) << "nothing to scroll";
            break;
        case ZoomSetting::Percentage:
            EXPECT_NEAR(page.width(), real * c.zoom.percentage / 100.0, 1.0);
            EXPECT_DOUBLE_EQ(viewer->zoomFactor(), c.zoom.percentage / 100.0);
            break;
        }
    }
}

// Share of pixels in the rectangle darker than mid grey.
double darkShare(const QImage& image, const QRect& rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return double(dark) / (rect.width() * rect.height());
}

TEST_F(ViewerTest, PaintsThePageFromItsDisplayListOnAWhitePaper)
{
    SampleReport sample(3);
    generate(sample);
    ASSERT_TRUE(waitUntil([&] { return viewer->complete(); }));
    viewer->setZoomSetting(ZoomSetting::WholePage);
    const QImage shot = viewer->viewport()->grab().toImage();
    const QRect paper = viewer->pageRect();
    ASSERT_TRUE(shot.rect().contains(paper)) << "the whole page shows";

    // The page's top band: title, page number and column heads.
    const QRect header(paper.left(), paper.top(), paper.width(), paper.height() / 10);
    const double ink = darkShare(shot, header);
    EXPECT_GT(ink, 0.01) << "the page header is drawn";
    EXPECT_LT(ink, 0.5);
    // The paper is white where nothing prints (its bottom strip), the space around it is not.
    const QRect bottomStrip(paper.left() + 3, paper.bottom() - 6, paper.width() - 6, 4);
    EXPECT_EQ(darkShare(shot, bottomStrip), 0.0);
    EXPECT_EQ(shot.pixelColor(bottomStrip.center()), QColor(Qt::white));
    EXPECT_NE(shot.pixelColor(paper.left() / 2, paper.center().y()), QColor(Qt::white));
}

TEST_F(ViewerTest, AZoomTooLargeToKeepStillDrawsThePartInTheWindow)
{
    SampleReport sample(2);
    generate(sample);
    ASSERT_TRUE(waitUntil([&] { return viewer->complete(); }));
    viewer->setZoomPercentage(600);
    // The title stands centred at the top of the page.
    report::ScrollBarRef horizontal = viewer->horizontalBar();
    horizontal.setPosition((horizontal.range() - viewer->clientWidth()) / 2);
    viewer->verticalBar().setPosition(0);
    const QImage shot = viewer->viewport()->grab().toImage();
    const QRect visible = viewer->pageRect().intersected(shot.rect());
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_GT(darkShare(shot, visible), 0.005);
    EXPECT_LT(darkShare(shot, visible), 0.5);
}

TEST_F(ViewerTest, PrintingMakesTheMissingPagesThenAsksThePrinterDialog)
{
    printing::usePrinterDialogOfMessages();
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "generation stopped" : "generation running");
        SampleReport sample(12);
        generate(sample);
        ASSERT_TRUE(waitUntil([&] { return viewer->absolutePageNo() == 1; }));
        ASSERT_TRUE(viewer->generating());
        if (stopped) {
            viewer->cancelGeneration();
            ASSERT_LT(viewer->pageCount(), 12);
        }

        Script script;
        script.answer(ui::Answer::cancel());
        EXPECT_FALSE(viewer->print()) << "cancelled in the dialog";
        EXPECT_EQ(viewer->pageCount(), 12);
        EXPECT_TRUE(viewer->complete());
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].kind, ui::DialogKind::Printer);
        EXPECT_TRUE(script.shown()[0].printer.pageRange);
    }
}

TEST_F(ViewerTest, FailureStopsGenerationKeepsThePagesMadeAndRefusesToPrint)
{
    SampleReport sample(5, 40, 90);   // fails reading the third page's rows
    std::exception_ptr failure;
    QObject::connect(viewer, &Viewer::generationFailed, [&](std::exception_ptr e) { failure = e; });
    generate(sample);
    ASSERT_TRUE(waitUntil([&] { return failure != nullptr; }));
    EXPECT_FALSE(viewer->generating());
    EXPECT_EQ(viewer->pageCount(), 2);
    EXPECT_EQ(viewer->status(), "A geração do relatório foi interrompida por um erro.");
    try {
        std::rethrow_exception(failure);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ORA-03113: end-of-file on communication channel");
    }
    viewer->lastPage();
    EXPECT_EQ(viewer->absolutePageNo(), 2);
    EXPECT_THROW(viewer->print(), report::ReportError);
}

TEST_F(ViewerTest, HoldsOnlyThePagesInUseAndReadsTheOthersBack)
{
    SampleReport sample(40);
    std::vector<std::weak_ptr<const report::Page>> made;
    QObject::connect(viewer, &Viewer::pagesMade, [&](int count) {
        if (count > 0)
            made.emplace_back(viewer->page(count));
    });
    generate(sample);
    ASSERT_TRUE(waitUntil([&] { return viewer->complete(); }));
    ASSERT_EQ(made.size(), 40u);
    const auto inMemory = std::count_if(made.begin(), made.end(), [](const auto& p) { return !p.expired(); });
    EXPECT_LE(inMemory, 10) << "the viewer keeps every page it was handed";

    // A page long gone from memory is read back to show.
    viewer->gotoPage(3);
    EXPECT_EQ(viewer->absolutePageNo(), 3);
    const QImage shot = viewer->viewport()->grab().toImage();
    const QRect visible = viewer->pageRect().intersected(shot.rect());
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_GT(darkShare(shot, visible), 0.005) << "page 3 drew nothing";
    EXPECT_EQ(viewer->page(3)->number, 3);
    EXPECT_FALSE(viewer->thumbnail(2, 100).isNull());
}

TEST_F(ViewerTest, GeneratingWithoutAReportIsAnError)
{
    EXPECT_THROW(viewer->generate(), report::ReportError);
    EXPECT_THROW(viewer->print(), report::ReportError);
}

} // namespace
