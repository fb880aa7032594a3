// Page breaks: lots kept whole where they fit, long lots carried over, the outline.
#include "R212TestSupport.h"
#include "platform/report/Outline.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace r212test;

namespace {

constexpr double kBodyTop = kMargin + 46.3;
// Room for lots between the page header and the page footer.
constexpr double kBody = 297.0 - 2 * kMargin - 46.3 - 4.2;
constexpr double kLotHeader = 9.3, kLine = 3.4, kLotFooter = 6.6;

// Page (1-based) on which a text first shows, or 0.
int pageOf(const std::vector<report::PagePtr>& pages, const QString& text)
{
    for (const report::PagePtr& p : pages)
        if (!find(*p, text).empty())
            return p->number;
    return 0;
}

int count(const std::vector<report::PagePtr>& pages, const QString& text)
{
    int n = 0;
    for (const report::PagePtr& p : pages)
        n += static_cast<int>(find(*p, text).size());
    return n;
}

std::vector<Sample> concat(std::vector<Sample> a, const std::vector<Sample>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

struct FitCase {
    int secondLotLines;
    int expectedPage;
};

class KeepTogetherTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(KeepTogetherTest, SecondLotStaysOrMovesWhole)
{
    // 50 lines fill most of page 1; what is left holds a lot of at most 9 lines.
    static_assert(kLotHeader + 50 * kLine + kLotFooter + kLotHeader + 9 * kLine + kLotFooter <= kBody);
    static_assert(kLotHeader + 50 * kLine + kLotFooter + kLotHeader + 10 * kLine + kLotFooter > kBody);
    const FitCase& c = GetParam();
    auto reader = makeReader(concat(lotOf(1, 50), lotOf(2, c.secondLotLines, 101)));
    const auto pages = generate(reader);
    const QString lot2 = QStringLiteral("L240315-0002");

    EXPECT_EQ(pageOf(pages, lot2), c.expectedPage);
    // Every line of lot 2 and its footer are on the lot header's page.
    const report::Page& page = *pages[static_cast<size_t>(c.expectedPage - 1)];
    const double headerTop = find(page, lot2).front()->box.top() - 2.9;
    for (int i = 0; i < c.secondLotLines; ++i)
        EXPECT_EQ(rowTexts(page, headerTop + kLotHeader + i * kLine + 0.3).value(0), QString::number(101 + i)) << i;
    EXPECT_EQ(rowTexts(page, headerTop + kLotHeader + c.secondLotLines * kLine + 0.5).value(0),
              QString::number(c.secondLotLines));
    if (c.expectedPage == 2) {
        // Moved: it opens page 2, and page 1 ends with lot 1's footer.
        EXPECT_NEAR(headerTop, kBodyTop, kTolerance);
        EXPECT_EQ(rowTexts(*pages[0], kBodyTop + kLotHeader + 50 * kLine + 0.5).value(0), QStringLiteral("50"));
        EXPECT_EQ(count(pages, lot2), 1);
    }
    // The summary follows the last lot, wherever it fits.
    EXPECT_EQ(count(pages, QStringLiteral("TOTAL")), 1);
    EXPECT_EQ(pageOf(pages, QStringLiteral("TOTAL")), static_cast<int>(pages.size()));
}

INSTANTIATE_TEST_SUITE_P(Boundary, KeepTogetherTest, ::testing::Values(FitCase{9, 1}, FitCase{10, 2}, FitCase{40, 2}));

TEST(LongLot, ContinuesOnTheNextPagesWithItsTotalsIntact)
{
    // Taller than a page: it cannot be kept together, so it runs on.
    const int lines = 150;
    auto reader = makeReader(concat(lotOf(1, 3), lotOf(2, lines)));
    const auto pages = generate(reader);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pageOf(pages, QStringLiteral("L240315-0002")), 2);
    // Every sequence printed once, in order across the pages.
    QStringList sequences;
    for (const report::PagePtr& p : pages) {
        std::vector<const report::TextItem*> column;
        for (const report::TextItem* t : texts(*p))
            if (std::abs(t->box.left() - (kMargin + 2.1)) < kTolerance && t->box.top() > kBodyTop)
                column.push_back(t);
        std::sort(column.begin(), column.end(), [](auto a, auto b) { return a->box.top() < b->box.top(); });
        for (const report::TextItem* t : column)
            sequences << t->text;
    }
    QStringList expected;
    for (int i = 1; i <= 3; ++i)
        expected << QString::number(i);
    for (int i = 1; i <= lines; ++i)
        expected << QString::number(i);
    EXPECT_EQ(sequences, expected);
    // Lot 2's count in its footer and the report's in the summary.
    const report::Page& last = *pages.back();
    EXPECT_FALSE(find(last, QString::number(lines)).empty());
    EXPECT_FALSE(find(last, QString::number(lines + 3)).empty());
    // Every page carries the page header and footer.
    for (const report::PagePtr& p : pages) {
        EXPECT_EQ(find(*p, QStringLiteral("Controle de Amostras Produção")).size(), 1u);
        EXPECT_EQ(find(*p, QStringLiteral("Página %1 de %2").arg(p->number).arg(pages.size()), static_cast<int>(pages.size())).size(), 1u);
    }
}

TEST(Outline, NamesEachLotOnThePageWhereItStarts)
{
    auto reader = makeReader(concat(concat(lotOf(1, 50), lotOf(2, 20, 101)), lotOf(3, 2, 201)));
    const auto pages = generate(reader);
    ASSERT_EQ(pages.size(), 2u);
    const auto outline = report::buildOutline(pages);
    ASSERT_EQ(outline.size(), 2u);
    ASSERT_EQ(outline[0].children.size(), 1u);
    EXPECT_EQ(outline[0].children[0].text, QStringLiteral("L240315-0001 · Picanha resfriada"));
    ASSERT_EQ(outline[1].children.size(), 2u);
    EXPECT_EQ(outline[1].text, QStringLiteral("Página 2"));
    EXPECT_EQ(outline[1].children[0].text, QStringLiteral("L240315-0002 · Picanha resfriada"));
    EXPECT_NEAR(outline[1].children[0].y, kBodyTop, kTolerance);
    EXPECT_EQ(outline[1].children[1].text, QStringLiteral("L240315-0003 · Picanha resfriada"));
}

TEST(NoRows, PrintsThePageWithItsHeaderAndFooter)
{
    auto reader = makeReader({});
    const auto pages = generate(reader);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(find(*pages[0], QStringLiteral("Controle de Amostras Produção")).size(), 1u);
    EXPECT_EQ(find(*pages[0], QStringLiteral("TERVALIA Software")).size(), 1u);
    EXPECT_TRUE(find(*pages[0], QStringLiteral("TOTAL")).empty());
}
