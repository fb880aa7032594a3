// The summary made in the same pass as the pages: the pages stay as designed, every row is
// counted once, and the charts mark the lots that drift.
#include "R212TestSupport.h"
#include "platform/report/Generator.h"
#include "reports/r212/ReportLayout.h"
#include "reports/r212/SampleSummary.h"
#include "reports/r212/SummaryLayout.h"
#include <gtest/gtest.h>

using namespace r212test;

namespace {

// Two products: "Alcatra" in six lots, the fifth far lighter than its box; "Fraldinha" in one
// lot, never collected, its second sample without an input lot.
std::vector<Sample> twoProducts()
{
    std::vector<Sample> rows;
    for (qint64 lot = 1; lot <= 6; ++lot)
        for (Sample s : lotOf(lot, 3)) {
            s.product = QStringLiteral("Alcatra");
            s.productCode = QStringLiteral("201");
            s.collected = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
            s.net = lot == 5 ? 15.0 : 20.0 + 0.01 * static_cast<double>(lot % 3);
            rows.push_back(s);
        }
    for (Sample s : lotOf(7, 2)) {
        s.product = QStringLiteral("Fraldinha");
        s.productCode = QStringLiteral("305");
        if (s.sequence == 2) {
            s.weight = QVariant();
            s.box = QVariant();
        }
        rows.push_back(s);
    }
    return rows;
}

std::vector<report::PagePtr> generateWith(report::MemoryReader& reader, report::RowObserver* observer)
{
    report::GenerationOptions options;
    options.formats = formatsFor(Separator::Comma);
    options.printedAt = fixedPrintTime();
    options.observer = observer;
    report::Generator generator(r212::reportLayout(), &reader, options);
    return generator.run();
}

} // namespace

TEST(SampleSummary, TheSamePassLeavesThePagesAsDesignedAndCountsEveryRowOnce)
{
    report::MemoryReader reader = makeReader(twoProducts());
    const auto plain = generateWith(reader, nullptr);
    r212::SampleSummary summary;
    const auto withSummary = generateWith(reader, &summary);
    ASSERT_EQ(plain.size(), withSummary.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(pageText(*plain[i], 0), pageText(*withSummary[i], 0));
    ASSERT_TRUE(summary.complete());
    EXPECT_EQ(summary.dateText(), HeaderValues().dates);

    const auto& products = summary.products();
    ASSERT_EQ(products.size(), 2u);
    const r212::ProductFigures& alcatra = products[0];
    const r212::ProductFigures& fraldinha = products[1];
    struct Case {
        const char* name;
        double got, want;
    } cases[] = {
        {"alcatra samples", double(alcatra.samples), 18},
        {"alcatra collected", double(alcatra.collected), 18},
        {"alcatra lots", double(alcatra.lots.size()), 6},
        {"alcatra lot 5 mean", alcatra.lots[4].meanDifference, -5.0},
        {"alcatra largest", alcatra.largestDifference, -5.0},
        {"alcatra lot groups", double(alcatra.lots[5].group), 5},
        {"fraldinha uncollected", double(fraldinha.uncollected()), 2},
        {"fraldinha input", fraldinha.inputWeight, 20.0},
        // The sample without an input lot counts a difference of 0, as its line prints.
        {"fraldinha difference", fraldinha.difference, 0.0},
        {"fraldinha mean", fraldinha.meanDifference, 0.0},
        {"fraldinha spread", fraldinha.stdDevDifference, 0.0},
        {"fraldinha lot group", double(fraldinha.lots[0].group), 6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-9) << c.name;
    EXPECT_EQ(alcatra.largestLot, QStringLiteral("L240315-0005"));

    // A second generation starts afresh.
    generateWith(reader, &summary);
    EXPECT_EQ(summary.products()[0].samples, 18);
}

TEST(SampleSummary, TheChartMarksAndNamesTheLotThatDrifts)
{
    report::MemoryReader reader = makeReader(twoProducts());
    r212::SampleSummary summary;
    generateWith(reader, &summary);
    const r212::ProductFigures& alcatra = summary.products()[0];
    // The limits stand symmetric around the product's mean.
    const report::ControlChartData chart = alcatra.chart();
    EXPECT_NEAR(chart.centre, alcatra.meanDifference, 1e-12);
    EXPECT_NEAR(chart.upper - chart.centre, chart.centre - chart.lower, 1e-12);

    // A chart whose limits a point passes: marked in red and named.
    report::ControlChartData drifting{{{0.01, QStringLiteral("Lote A")}, {0.02, QStringLiteral("Lote B")},
                                       {-4.0, QStringLiteral("Lote C")}},
                                      0.0, 0.5, -0.5};
    const report::ControlChartDrawing drawing =
        report::drawControlChart(drifting, QRectF(0, 0, 190, 50), QStringLiteral("#,0.000;-#,0.000"), formatsFor(Separator::Comma));
    ASSERT_EQ(drawing.spots.size(), 3u);
    int red = 0;
    bool named = false;
    for (const report::Item& item : drawing.items) {
        if (const auto* r = std::get_if<report::RectItem>(&item); r && r->fill == QColor(220, 0, 0))
            ++red;
        if (const auto* t = std::get_if<report::TextItem>(&item); t && t->text == QStringLiteral("Lote C"))
            named = t->box.top() > drawing.spots[2].box.top();   // under a point below the lower limit
        if (const auto* t = std::get_if<report::TextItem>(&item)) {
            EXPECT_NE(t->text, QStringLiteral("Lote A"));
        }
    }
    EXPECT_EQ(red, 1);
    EXPECT_TRUE(named);
    // Every item inside the frame: the chart never draws over its neighbours.
    for (const report::Item& item : drawing.items) {
        EXPECT_GE(report::itemTop(item), -1e-9);
        EXPECT_LE(report::itemBottom(item), 50 + 1e-9);
    }
}

TEST(SampleSummary, ThePagesFollowTheReportsAndCarryTheirOwnOutline)
{
    report::MemoryReader reader = makeReader(twoProducts());
    r212::SampleSummary summary;
    const auto report = generateWith(reader, &summary);
    const auto pages = r212::summaryPages(summary, {static_cast<int>(report.size()) + 1, fixedPrintTime(),
                                                   formatsFor(Separator::Comma)});
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front()->number, static_cast<int>(report.size()) + 1);
    QStringList outline;
    for (const auto& page : pages) {
        EXPECT_TRUE(page->outlineAtRoot);
        for (const report::OutlineEntry& e : page->outline)
            outline << QStringLiteral("%1:%2").arg(e.level).arg(e.text);
    }
    EXPECT_EQ(outline, (QStringList{QStringLiteral("0:Resumo"), QStringLiteral("1:Alcatra"), QStringLiteral("1:Fraldinha")}));
    const QString text = pageText(*pages.front(), static_cast<int>(report.size() + pages.size()));
    for (const QString& expected : {QStringLiteral("Resumo por Produto"), QStringLiteral("Amostras: 18"),
                                    QStringLiteral("Não coletadas: 2"), QStringLiteral("Maior diferença: -5,000"),
                                    QStringLiteral("Lote: L240315-0005")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}
