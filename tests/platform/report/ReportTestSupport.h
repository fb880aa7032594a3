#pragma once
#include "platform/report/DisplayList.h"
#include "platform/report/FormatSettings.h"
#include "platform/report/MemoryReader.h"
#include "platform/report/Template.h"
#include <QDateTime>
#include <QStringList>
#include <string>
#include <vector>

namespace report::test {

// Brazilian separators (decimal comma, thousands point) and the module's date pattern.
FormatSettings brazilian();
// Point as decimal separator, comma for thousands.
FormatSettings english();

// When every test report was printed.
QDateTime printedAt();

// ---- A small grid layout, for pagination: page 100 mm high without margins, page header and
// footer 10 mm each, so the body holds exactly eight 10 mm bands.
// Rows: LOT (text), ID (text), N (integer). Bands print one line each:
//   page header "PH"; group header "Lot <LOT>"; detail "<ID>"; group footer "End <count>";
//   summary "Sum <sum of N>"; page footer the page-number text.
struct GridOptions {
    bool keepTogether = false;
    bool reprintHeader = false;
    bool newPage = false;
};
Template gridLayout(GridOptions options = {});
// Rows for lots given as (lot name, row count); IDs are lot name + 1-based sequence, N = 1.
MemoryReader gridRows(const std::vector<std::pair<QString, int>>& lots);

// Each page's text lines, top to bottom: the texts of a line joined by blanks, left to right,
// late values filled for `pageCount`.
std::vector<QStringList> pageLines(const std::vector<PagePtr>& pages);

// ---- A sample control layout close to a production list: A4 with 6.35 mm margins, lot
// groups, Arial 7 point detail lines, weight totals.
// Rows: LOT_ID (integer), LOT_NAME, SEQ (integer), LABEL, CREATED (date-time), WEIGHT (double),
// NOTE (text or null).
Template sampleLayout();
QStringList sampleFields();
MemoryReader sampleRows(int lots, int rowsPerLot);

// The text items of a page, and the first whose text (late values filled) equals `text`.
std::vector<const TextItem*> textItems(const Page& page);
const TextItem* findText(const Page& page, const QString& text, int pageCount = 0);

// Runs a command and returns its standard output; empty when it cannot run.
QString runTool(const QString& program, const QStringList& arguments);

} // namespace report::test
