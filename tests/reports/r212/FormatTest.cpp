// Numbers, dates and nulls in the detail line and the totals, under both decimal separators.
#include "R212TestSupport.h"
#include <gtest/gtest.h>

using namespace r212test;

namespace {

constexpr double kFirstLine = kMargin + 46.3 + 9.3 + 0.3;   // first detail line's texts
constexpr double kFooter = kMargin + 46.3 + 9.3 + 0.5;      // lot footer texts, after n lines

struct Case {
    Separator separator;
    double net;
    QVariant weight;
    // Expected: net weight, input weight, difference (detail and lot total alike).
    const char* netText;
    const char* weightText;
    const char* differenceText;
};

class NumberFormatTest : public ::testing::TestWithParam<Case> {};

QString text(const report::Page& page, double x, double top)
{
    const report::TextItem* t = textAt(page, kMargin + x, top);
    return t ? t->text : QStringLiteral("<blank>");
}

} // namespace

TEST_P(NumberFormatTest, DifferenceKeepsSignGroupingAndThreeDecimals)
{
    const Case& c = GetParam();
    Sample s;
    s.net = c.net;
    s.weight = c.weight;
    if (!c.weight.isNull())
        s.box = QStringLiteral("77");
    auto reader = makeReader({s});
    const auto pages = generate(reader, c.separator);
    ASSERT_EQ(pages.size(), 1u);
    const report::Page& page = *pages.front();

    EXPECT_EQ(text(page, 81.2, kFirstLine), QString::fromUtf8(c.netText));
    EXPECT_EQ(text(page, 167.2, kFirstLine), QString::fromUtf8(c.weightText));
    EXPECT_EQ(text(page, 183.9, kFirstLine), QString::fromUtf8(c.differenceText));

    const double footer = kFooter + 3.4;
    EXPECT_EQ(text(page, 78.3, footer), QString::fromUtf8(c.netText));
    // A lot whose only sample has no input weight sums to zero, not to a blank.
    EXPECT_EQ(text(page, 158.0, footer),
              c.weight.isNull() ? (c.separator == Separator::Comma ? QStringLiteral("0,000") : QStringLiteral("0.000"))
                                : QString::fromUtf8(c.weightText));
    EXPECT_EQ(text(page, 185.2, footer), QString::fromUtf8(c.differenceText));
    // The lot header's weight uses the same pattern.
    EXPECT_EQ(text(page, 142.9, kMargin + 46.3 + 2.9), QString::fromUtf8(c.netText));
}

INSTANTIATE_TEST_SUITE_P(
    Separators, NumberFormatTest,
    ::testing::Values(
        // Lighter than its input-lot box: negative with a leading minus and grouping.
        Case{Separator::Comma, 20.0, 1254.5678, "20,000", "1.254,568", "-1.234,568"},
        Case{Separator::Point, 20.0, 1254.5678, "20.000", "1,254.568", "-1,234.568"},
        // Heavier: positive, no sign.
        Case{Separator::Comma, 1254.5678, 20.0, "1.254,568", "20,000", "1.234,568"},
        Case{Separator::Point, 1254.5678, 20.0, "1,254.568", "20.000", "1,234.568"},
        // Rounded half away from zero in the last decimal.
        Case{Separator::Comma, 10.0005, 20.0, "10,001", "20,000", "-10,000"},
        // No input-lot entry: blank weight, difference 0.
        Case{Separator::Comma, 20.5, QVariant(), "20,500", "<blank>", "0,000"},
        Case{Separator::Point, 20.5, QVariant(), "20.500", "<blank>", "0.000"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(separatorName(info.param.separator)) + "_" + std::to_string(info.index);
    });

TEST(NullValues, PrintAsBlanks)
{
    // Not yet collected, no input-lot entry, no labeler recorded.
    Sample s;
    s.net = 21.0;
    s.user = QString();
    auto reader = makeReader({s});
    const auto pages = generate(reader);
    const report::Page& page = *pages.front();
    for (double x : {65.9, 98.7, 130.7, 150.3, 167.2})
        EXPECT_EQ(textAt(page, kMargin + x, kFirstLine), nullptr) << x;
    // The other columns still print; the difference is 0.
    EXPECT_EQ(rowTexts(page, kFirstLine),
              QStringList({QStringLiteral("1"), QStringLiteral("0000101010000001001"), QStringLiteral("15/03/2024 08:01:00"),
                           QStringLiteral("21,000"), QStringLiteral("0,000")}));
}

TEST(DateTexts, MidnightShowsTheDateAloneAndOtherTimesToTheSecond)
{
    Sample a;
    a.created = QDateTime(QDate(2024, 3, 15), QTime(0, 0));
    a.collected = QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59));
    a.collector = QStringLiteral("Q1");
    auto reader = makeReader({a});
    const auto pages = generate(reader);
    const report::Page& page = *pages.front();
    EXPECT_EQ(text(page, 41.8, kFirstLine), QStringLiteral("15/03/2024"));
    EXPECT_EQ(text(page, 98.7, kFirstLine), QStringLiteral("15/03/2024 23:59:59"));
}
