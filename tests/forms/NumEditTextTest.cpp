// How the numeric edit reads its text and writes and shows its number, under a comma
// and under a point as decimal separator (table texts are written for the comma).
#include "FormsTestSupport.h"
#include "forms/NumberText.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace formstest;

namespace {

// locale is declared before edit, so the default locale is already switched when the edit is
// constructed.
class NumEditText : public ::testing::TestWithParam<Separator> {
protected:
    LocaleScope locale{GetParam()};
    forms::TNumEdit edit;
    QString loc(const char* commaText) const { return localized(commaText, GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(BothSeparators, NumEditText,
                         ::testing::Values(Separator::Comma, Separator::Point),
                         [](const auto& info) { return separatorName(info.param); });

TEST_P(NumEditText, ReadsNumberFromAnyText)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.234,56", 1234.56}, {"abc", 0},      {"-", 0},     {"", 0},
        {"1-2", 12},           {"--5", -5},     {"12,3,4", 12.34}, {" -5", 5},
        {"R$ -7,5", 7.5},      {"-0,00", 0},    {"12,", 12},  {",5", 0.5},
    };
    for (const auto& c : cases) {
        edit.setText(loc(c.text));
        EXPECT_DOUBLE_EQ(edit.value(), c.value) << c.text;
        EXPECT_EQ(edit.text(), loc(c.text)) << "reading changed the text";
    }
}

TEST_P(NumEditText, TooManyDigitsReadAsLargestNumber)
{
    // 400 nines overflow a double. The value must stay finite and be the most negative value it
    // can hold.
    edit.setText("-" + QString(400, u'9'));
    EXPECT_TRUE(std::isfinite(edit.value()));
    EXPECT_LT(edit.value(), -1e300);
}

TEST_P(NumEditText, DesignerPlaceholderReadsZero)
{
    edit.setObjectName("NumEdit1");
    // A text equal to the object name reads as zero, while "NumEdit12" reads its digits as 12.
    edit.setText("NumEdit1");
    EXPECT_EQ(edit.value(), 0);
    edit.setText("NumEdit12");
    EXPECT_EQ(edit.value(), 12);
}

TEST_P(NumEditText, ShowsGroupedOrFixedForm)
{
    const struct {
        double value;
        int decimals;
        bool grouped;
        const char* shown;
    } cases[] = {
        {12345, 0, true, "12.345"},
        {12345, 0, false, "12345"},
        {-1234567.891, 2, true, "-1.234.567,89"},
        {-1234567.891, 2, false, "-1234567,89"},
        {-100000, 0, true, "-100.000"},
        {999.999, 2, true, "1.000,00"},
        {123, 3, true, "123,000"},
        {-0.001, 2, true, "0,00"},
    };
    for (const auto& c : cases) {
        edit.setDecimals(c.decimals);
        edit.setShowSeparator(c.grouped);
        // The value is written with six fixed decimals and the locale's decimal character.
        // Rounding to the shown decimals can carry, so 999.999 becomes "1.000,00". It can also
        // lose the sign, so -0.001 shows "0,00".
        edit.setText(QString::number(c.value, 'f', 6).replace(u'.', loc(",")[0]));
        EXPECT_EQ(edit.formattedText(), loc(c.shown)) << c.value << " " << c.decimals;
    }
}

TEST_P(NumEditText, ValueAndDecimalsRewriteTextInFixedForm)
{
    // Changing the decimals rewrites the current text in fixed form: "3,99" at 0 decimals rounds
    // to "4", and "1.234,5" loses its grouping and gains a zero, becoming "1234,50".
    EXPECT_EQ(edit.text(), loc("0,00")) << "a new field holds zero with two decimals";
    edit.setDecimals(0);
    EXPECT_EQ(edit.text(), "0");

    const struct {
        const char* text;
        int decimals;
        const char* rewritten;
    } decimalsCases[] = {
        {"3,99", 0, "4"}, {"1,5", 3, "1,500"}, {"1.234,5", 2, "1234,50"}, {"-2", 1, "-2,0"},
    };
    for (const auto& c : decimalsCases) {
        edit.setText(loc(c.text));
        edit.setDecimals(c.decimals);
        EXPECT_EQ(edit.text(), loc(c.rewritten)) << c.text;
    }

    edit.setDecimals(2);
    edit.setValue(-1234.5);
    EXPECT_EQ(edit.text(), loc("-1234,50"));
    EXPECT_DOUBLE_EQ(edit.value(), -1234.5);
}

} // namespace
