// The preview's "Resumo" tab: there only for a report that makes a summary, filled once every
// page is made, and a click on a point turns to its lot's page.
#include "PreviewSampleReport.h"
#include "PrintingTestSupport.h"
#include "platform/report/Outline.h"
#include "platform/report/viewer/Viewer.h"
#include "printing/PreviewSidePanel.h"
#include "printing/PreviewSummaryTab.h"
#include "printing/U_Preview.h"
#include "support/Shots.h"
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace printingtest;

// Counts the rows; its sheet is a row of squares, the n-th leading to the n-th lot.
class SquaresSummary : public report::ReportSummary {
public:
    QStringList observedFields() const override { return {}; }
    void begin(const std::vector<int>&) override
    {
        rows = 0;
        done = false;
    }
    void row(const std::vector<QVariant>&) override { ++rows; }
    void end() override { done = true; }
    bool complete() const override { return done; }
    QString caption() const override { return QStringLiteral("Resumo"); }
    report::SummarySheet sheet(double widthMm, const report::FormatSettings&) const override
    {
        report::SummarySheet s;
        s.size = QSizeF(widthMm, 30);
        for (int g = 0; g < kSquares; ++g) {
            const QRectF box(2 + 8.0 * g, 10, 6, 6);
            s.items.push_back(report::RectItem{box, Qt::blue, Qt::blue, 0.3});
            s.spots.push_back({box, g, QString::number(g)});
        }
        return s;
    }
    static constexpr int kSquares = 10;
    int rows = 0;
    bool done = false;
};

int tabOf(QTabWidget& tabs, const QString& caption)
{
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) == caption)
            return i;
    return -1;
}

TEST(PreviewSummaryTest, TheTabShowsOnceThePagesAreMadeAndAPointLeadsToItsLot)
{
    SampleReport several{4, 40, 0, 8};   // lots of 8 lines, several to a page
    SquaresSummary summary;
    several.report().setSummary(&summary);
    auto preview = std::make_unique<TF_Preview>();
    report::Viewer& viewer = *preview->ppViewer1;
    QTabWidget& tabs = *preview->PanelIndice->PageControl;
    runPreview(*preview, several.report(), [&] {
        ASSERT_TRUE(waitUntil([&] { return viewer.complete() && tabOf(tabs, QStringLiteral("Resumo")) >= 0; }));
        EXPECT_EQ(summary.rows, 4 * 40);
        QTest::mouseClick(preview->B_Indice, Qt::LeftButton);
        printing::PreviewSummaryTab* tab = preview->PanelIndice->TabResumo;
        tabs.setCurrentWidget(tab);
        QCoreApplication::processEvents();

        std::vector<report::PagePtr> pages;
        for (int n = 1; n <= viewer.pageCount(); ++n)
            pages.push_back(viewer.page(n));
        // The 8th lot, wherever the report put it.
        int page = 0, seen = 0;
        for (const report::OutlineNode& node : report::buildOutline(pages))
            for (const report::OutlineNode& lot : node.children)
                if (seen++ == 7)
                    page = lot.page;
        ASSERT_GT(page, 1);
        viewer.firstPage();
        ASSERT_EQ(viewer.absolutePageNo(), 1);
        const QRectF box = tab->sheet().spots[7].box;
        const double perMm = tab->canvas()->width() / tab->sheet().size.width();
        QTest::mouseClick(tab->canvas(), Qt::LeftButton, {}, (box.center() * perMm).toPoint());
        EXPECT_EQ(viewer.absolutePageNo(), page);
        // Beside the points nothing happens.
        viewer.firstPage();
        QTest::mouseClick(tab->canvas(), Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(viewer.absolutePageNo(), 1);
        testsupport::keepShot(preview.get(), "preview-summary-tab");
    });
}

TEST(PreviewSummaryTest, AReportWithoutASummaryHasNoSuchTab)
{
    SampleReport plain{2};
    auto preview = std::make_unique<TF_Preview>();
    report::Viewer& viewer = *preview->ppViewer1;
    runPreview(*preview, plain.report(), [&] {
        ASSERT_TRUE(waitUntil([&] { return viewer.complete(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(tabOf(*preview->PanelIndice->PageControl, QStringLiteral("Resumo")), -1);
        EXPECT_EQ(preview->PanelIndice->PageControl->count(), 2);
    });
}

} // namespace
