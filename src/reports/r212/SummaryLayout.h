#pragma once
#include "SampleSummary.h"
#include "platform/report/DisplayList.h"
#include "platform/report/FormatSettings.h"
#include <QDateTime>
#include <vector>

namespace r212 {

// A product's part of the summary as drawn: its figures and its control chart, from `top`
// down, `height` millimetres tall; the spots of the chart's points lead to their lots.
struct SummaryBlock {
    std::vector<report::Item> items;
    std::vector<report::SummarySheet::Spot> spots;
    double height = 0.0;
};

SummaryBlock productBlock(const ProductFigures& product, double widthMm, double top, const report::FormatSettings& formats);
// What the summary shows when the report has no rows.
SummaryBlock emptySummaryBlock(double widthMm, double top);

// What the summary's pages print besides the blocks.
struct SummaryPagesSetup {
    int firstPageNumber = 1;        // they follow the report's pages
    QDateTime printedAt;            // "Emissão", as on the report's pages
    report::FormatSettings formats;
};

// The summary as pages appended to the report (A4 portrait, the report's margins), with a
// header naming the line and the dates, the report's page footer, whole blocks on a page.
// The pages' outline is a "Resumo" node at the top level with a node per product under it.
std::vector<report::PagePtr> summaryPages(const SampleSummary& summary, const SummaryPagesSetup& setup);

} // namespace r212
