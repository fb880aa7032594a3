// Page breaks on the grid layout: a body of eight 10 mm slots between a page header and
// footer, so every expected page below can be counted by hand.
#include "ReportTestSupport.h"
#include "platform/report/Generator.h"
#include "platform/report/Outline.h"
#include <gtest/gtest.h>

namespace report {
namespace {

using Pages = std::vector<QStringList>;

// Takes the reader by value, so callers can pass a temporary from test::gridRows. Each page comes
// back as its text lines in order, which makes pages comparable by hand.
Pages paginate(const Template& layout, MemoryReader rows)
{
    Generator generator(layout, &rows, {test::english(), test::printedAt()});
    return test::pageLines(generator.run());
}

// One pagination case: a description, the grid layout options, the lots as name and row count, and
// the expected lines of each page.
struct BreakCase {
    const char* what;
    test::GridOptions options;
    std::vector<std::pair<QString, int>> lots;
    Pages expected;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.what; }


class PageBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(PageBreaks, PutTheBandsOnTheExpectedPages)
{
    const BreakCase& c = GetParam();
    const Pages pages = paginate(test::gridLayout(c.options), test::gridRows(c.lots));
    // The page counts must match before the pages are indexed pairwise.
    ASSERT_EQ(pages.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], c.expected[i]) << c.what << ", page " << i + 1;
}

// The body holds 8 slots, and every lot header, row, lot footer and summary takes one. In the
// first case, Lot A, A1, A2, End 2, Lot B, B1, B2 and End 2 fill all 8, so "Sum 4" goes to page 2.
// In the one-row-lot case, Z's five bands leave 3 slots, but Lot A, A1 and End 1 would need 3 more
// after Z4's footer. The footer cannot stand alone, so the header and row move with it. With
// keep-together, lot A of 12 rows moves once to page 2: its header and A1 to A7 fill 8 slots. Page
// 3 repeats its header.
INSTANTIATE_TEST_SUITE_P(
    Grid, PageBreaks,
    ::testing::Values(
        BreakCase{"a lot that fits stays where it is",
                  {},
                  {{"A", 2}, {"B", 2}},
                  {{"PH", "Lot A", "A1", "A2", "End 2", "Lot B", "B1", "B2", "End 2", "Página 1 de 2"},
                   {"PH", "Sum 4", "Página 2 de 2"}}},
        BreakCase{"without keep-together a lot splits where the page ends",
                  {},
                  {{"A", 3}, {"B", 4}},
                  {{"PH", "Lot A", "A1", "A2", "A3", "End 3", "Lot B", "B1", "B2", "Página 1 de 2"},
                   {"PH", "B3", "B4", "End 4", "Sum 7", "Página 2 de 2"}}},
        BreakCase{"keep-together moves the whole lot to the next page",
                  {.keepTogether = true},
                  {{"A", 3}, {"B", 4}},
                  {{"PH", "Lot A", "A1", "A2", "A3", "End 3", "Página 1 de 2"},
                   {"PH", "Lot B", "B1", "B2", "B3", "B4", "End 4", "Sum 7", "Página 2 de 2"}}},
        BreakCase{"a lot longer than a page moves once, then splits, its header repeated",
                  {.keepTogether = true, .reprintHeader = true},
                  {{"Z", 2}, {"A", 12}},
                  {{"PH", "Lot Z", "Z1", "Z2", "End 2", "Página 1 de 3"},
                   {"PH", "Lot A", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "Página 2 de 3"},
                   {"PH", "Lot A", "A8", "A9", "A10", "A11", "A12", "End 12", "Sum 14", "Página 3 de 3"}}},
        BreakCase{"a lot longer than a page continues without its header when not repeated",
                  {},
                  {{"A", 12}},
                  {{"PH", "Lot A", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "Página 1 de 2"},
                   {"PH", "A8", "A9", "A10", "A11", "A12", "End 12", "Sum 12", "Página 2 de 2"}}},
        BreakCase{"the footer takes the lot's last row along",
                  {},
                  {{"A", 7}},
                  {{"PH", "Lot A", "A1", "A2", "A3", "A4", "A5", "A6", "Página 1 de 2"},
                   {"PH", "A7", "End 7", "Sum 7", "Página 2 de 2"}}},
        BreakCase{"the footer's last row comes with the repeated header",
                  {.reprintHeader = true},
                  {{"A", 7}},
                  {{"PH", "Lot A", "A1", "A2", "A3", "A4", "A5", "A6", "Página 1 de 2"},
                   {"PH", "Lot A", "A7", "End 7", "Sum 7", "Página 2 de 2"}}},
        BreakCase{"a one-row lot's footer takes the row and the header along",
                  {},
                  {{"Z", 4}, {"A", 1}},
                  {{"PH", "Lot Z", "Z1", "Z2", "Z3", "Z4", "End 4", "Página 1 de 2"},
                   {"PH", "Lot A", "A1", "End 1", "Sum 5", "Página 2 de 2"}}},
        BreakCase{"a header is never left alone at the bottom",
                  {},
                  {{"Z", 5}, {"A", 2}},
                  {{"PH", "Lot Z", "Z1", "Z2", "Z3", "Z4", "Z5", "End 5", "Página 1 de 2"},
                   {"PH", "Lot A", "A1", "A2", "End 2", "Sum 7", "Página 2 de 2"}}},
        BreakCase{"every lot on a page of its own",
                  {.newPage = true},
                  {{"A", 1}, {"B", 1}},
                  {{"PH", "Lot A", "A1", "End 1", "Página 1 de 2"},
                   {"PH", "Lot B", "B1", "End 1", "Sum 2", "Página 2 de 2"}}}));

TEST(Pagination, NoDataGivesOnePageWithHeadersAndAClearLine)
{
    // Field names only and no rows.
    MemoryReader none({"LOT", "ID", "N"}, {});
    // The reader is moved in, as paginate takes it by value.
    const Pages pages = paginate(test::gridLayout(), std::move(none));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], (QStringList{"PH", "Nenhum registro encontrado.", "Página 1 de 1"}));
}

TEST(Pagination, WithoutAPipelineThePageShowsNoData)
{
    // A null reader is treated like an empty result: one page with the no-records line.
    Generator generator(test::gridLayout(), nullptr, {test::english(), test::printedAt()});
    const Pages pages = test::pageLines(generator.run());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains("Nenhum registro encontrado."));
}

TEST(Pagination, EveryRowAppearsExactlyOnceWhateverTheBreaks)
{
    for (const bool keep : {false, true}) {
        // Lot D has 17 rows, more than a page holds, so long-lot splitting is exercised with and
        // without keep-together.
        const Pages pages = paginate(test::gridLayout({.keepTogether = keep, .reprintHeader = true}),
                                     test::gridRows({{"A", 3}, {"B", 9}, {"C", 1}, {"D", 17}, {"E", 6}}));
        QStringList ids;
        // Headers, footers, sums and page texts are dropped, leaving only detail row ids. These
        // must match every row once, in input order.
        for (const QStringList& page : pages)
            for (const QString& line : page)
                if (!line.startsWith("Lot") && !line.startsWith("End") && !line.startsWith("PH")
                    && !line.startsWith("Página") && !line.startsWith("Sum"))
                    ids << line;
        QStringList expected;
        for (const auto& [lot, n] : std::vector<std::pair<QString, int>>{{"A", 3}, {"B", 9}, {"C", 1}, {"D", 17}, {"E", 6}})
            for (int i = 1; i <= n; ++i)
                expected << lot + QString::number(i);
        EXPECT_EQ(ids, expected) << "keep together " << keep;
        // No page starts its body with a footer.
        for (const QStringList& page : pages)
            EXPECT_FALSE(page.value(1).startsWith("End")) << page.join(" | ").toStdString();
    }
}

TEST(Pagination, OutlineHasANodePerPageAndPerLotWhereTheLotLanded)
{
    MemoryReader rows = test::gridRows({{"A", 3}, {"B", 4}});
    Generator generator(test::gridLayout({.keepTogether = true}), &rows, {test::english(), test::printedAt()});
    // Lot B is moved whole to page 2 by keep-together, so its outline node must sit under page 2.
    const std::vector<OutlineNode> outline = buildOutline(generator.run());
    ASSERT_EQ(outline.size(), 2u);
    EXPECT_EQ(outline[0].text, "Página 1");
    ASSERT_EQ(outline[0].children.size(), 1u);
    EXPECT_EQ(outline[0].children[0].text, "A");
    ASSERT_EQ(outline[1].children.size(), 1u);
    EXPECT_EQ(outline[1].children[0].text, "B");   // moved to page 2 with its lot
    EXPECT_EQ(outline[1].children[0].page, 2);
    // 10.0 mm is the body's top on the grid layout, just under the 10 mm page header.
    EXPECT_DOUBLE_EQ(outline[1].children[0].y, 10.0);   // right below the page header
}

// Two nested groups: footers close innermost first; totals restart with their own group.
TEST(Pagination, NestedGroupsCloseInnermostFirstAndResetTheirOwnTotals)
{
    Template t = test::gridLayout();
    Group outer;
    outer.name = "day";
    outer.breakField = "DAY";
    outer.header.height = 10;
    // A zero height in the box means the text's own line height is used.
    outer.header.add({"dayName", QRectF(0, 0, 30, 0), DataText{"DAY"}});
    outer.footer.height = 10;
    outer.footer.add({"dayLabel", QRectF(0, 0, 0, 0), Label{"Day"}});
    // A reset group of 0 makes this count restart with each day, the outer group.
    outer.footer.add({"dayCount", QRectF(20, 0, 30, 0), Total{"ID", TotalKind::Count, 0}});
    // Inserted at the front, so the day group is index 0 and the lot group becomes index 1.
    t.groups.insert(t.groups.begin(), outer);
    // The lot total now restarts with group 1 (the lot); a running count never restarts.
    std::get<Total>(t.element("lotCount")->kind).resetGroup = 1;
    // A running count placed in the detail band never restarts, so each row shows its ordinal.
    t.detail.add({"running", QRectF(40, 0, 30, 0), Total{"ID", TotalKind::Count, kWholeReport}});

    // Lot B spans Monday and Tuesday. The day change closes lot B as well, even though LOT still
    // reads "B".
    MemoryReader rows({"DAY", "LOT", "ID", "N"},
                      {{"Mon", "A", "A1", 1}, {"Mon", "A", "A2", 1}, {"Mon", "B", "B1", 1}, {"Tue", "B", "B2", 1}});
    Generator generator(t, &rows, {test::english(), test::printedAt()});
    const Pages pages = test::pageLines(generator.run());
    QStringList all;
    for (const QStringList& p : pages)
        all << p;
    all.removeAll("PH");
    all.removeIf([](const QString& s) { return s.startsWith("Página"); });
    // Running counts go 1 to 4 across the rows. Lot counts are 2, 1 and 1, because B restarts
    // under Tuesday. Day counts are 3 and 1, and the report sum is 4.
    EXPECT_EQ(all, (QStringList{"Mon", "Lot A", "A1 1", "A2 2", "End 2", "Lot B", "B1 3", "End 1", "Day 3",
                                "Tue", "Lot B", "B2 4", "End 1", "Day 1", "Sum 4"}));
}

TEST(Pagination, ABandTallerThanAPageSplitsBetweenTextLines)
{
    Template t = test::gridLayout();
    // Only the page header, the page footer and a single stretching detail element remain.
    t.groups.clear();
    t.detail.stretch = true;
    t.detail.elements.clear();
    t.detail.add({"memo", QRectF(0, 0, 90, 0), DataText{"ID", {}, true, true}});
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("line %1").arg(i);
    // One row whose text holds 60 lines, far more than the 80 mm body of one page, followed by a
    // short row.
    MemoryReader rows({"LOT", "ID", "N"}, {{"A", lines.join('\n'), 1}, {"A", "after", 1}});
    Generator generator(t, &rows, {test::english(), test::printedAt()});
    const Pages pages = test::pageLines(generator.run());
    ASSERT_GE(pages.size(), 2u);
    QStringList printed;
    for (const QStringList& p : pages)
        for (const QString& line : p)
            if (line.startsWith("line") || line == "after")
                printed << line;
    // All 60 lines print once and in order across pages, and the next row follows them.
    EXPECT_EQ(printed, lines + QStringList{"after"});
    // Every piece stays inside the body of its page.
    for (const PagePtr& page : generator.pages()) {
        for (const TextItem* item : test::textItems(*page)) {
            if (item->text.startsWith("line")) {
                // The body of the grid layout spans 10 mm to 90 mm, so no piece may reach into the
                // page header or footer.
                EXPECT_TRUE(item->box.top() >= 10.0 - 1e-6 && item->box.bottom() <= 90.0 + 1e-6)
                    << item->text.toStdString() << " at " << item->box.top() << " on page " << page->number;
            }
        }
    }
}

} // namespace
} // namespace report
