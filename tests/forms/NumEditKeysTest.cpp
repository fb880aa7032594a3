// Typing into a focused numeric edit: each row is a start picture, the keys typed and
// what the field must then hold. Texts are written for a comma as decimal separator;
// every row also runs under a point (texts swapped), typing the same keys.
#include "FormsTestSupport.h"
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace formstest;

namespace {

// Each row gives the decimals, the starting picture, the keys typed, and the text, value and beep
// count that must follow.
struct KeyCase {
    const char* name;
    int decimals;
    const char* start;      // '|' caret, [..] selection, no mark: caret at the end
    const char* keys;
    const char* text;       // expected text
    double value;           // expected Value
    int beeps;
};

// The clipboard holds this while the rows run.
constexpr const char* clipboardText = "7a";

// For example, "3,1|4" with two decimals already full and the key 9 inserts the 9 before the 4 and
// pushes the last digit out, giving "3,19". Paste inserts "7a" whole and the value reads 17, so
// any text is accepted and only the digits count. Enter, Esc, a, space, ^A and ^Z each beep once,
// which makes 6.
const KeyCase keyCases[] = {
    {"SeparatorWithoutDecimalsBeeps", 0, "12", ".,", "12", 12, 2},
    {"CommaTypesSeparator", 2, "12", ",5", "12,5", 12.5, 0},
    {"PointTypesSeparator", 2, "12", ".5", "12,5", 12.5, 0},
    {"MinusMakesNegative", 2, "1|2", "-", "-12", -12, 0},
    {"MinusKeepsCaretAmongDigits", 2, "1|2", "-7", "-172", -172, 0},
    {"MinusTwiceRestoresKeepingCaret", 0, "1|2", "--7", "172", 172, 0},
    {"MinusAtStartOfNegative", 0, "|-5", "-", "5", 5, 0},
    {"MinusOnZeroDoesNothing", 0, "0", "-", "0", 0, 0},
    {"MinusReplacesWholeSelection", 2, "[12]", "-", "-", 0, 0},
    {"NothingInFrontOfMinus", 0, "|-5", "7{BS}", "-5", -5, 2},
    {"TypingReplacesSelectedMinus", 0, "[-]5", "7", "75", 75, 0},
    {"FullDecimalsAtEndBeeps", 2, "3,14", "9", "3,14", 3.14, 1},
    {"FullDecimalsPushOutLastDigit", 2, "3,1|4", "9", "3,19", 3.19, 0},
    {"FullDecimalsRightAfterSeparator", 2, "3,|14", "9", "3,91", 3.91, 0},
    {"TypingReplacesWholeSelection", 2, "[3,14]", "5", "5", 5, 0},
    {"BackspaceAtEnd", 2, "3,14", "{BS}", "3,1", 3.1, 0},
    {"BackspaceInsideDecimals", 2, "3,1|4", "{BS}", "3,4", 3.4, 0},
    {"SeparatorCutsToDecimals", 2, "12|345", ",", "12,34", 12.34, 0},
    {"SeparatorPresentMovesCaretBehindIt", 2, "|1,2", ",9", "1,92", 1.92, 0},
    {"SeparatorReplacesWholeSelection", 2, "[12]", ",", ",", 0, 0},
    {"ForeignKeysBeep", 2, "12", "{Enter}{Esc}a {^A}{^Z}", "12", 12, 6},
    {"CopyLeavesFullDecimalsAlone", 2, "3,1|4", "{^C}", "3,14", 3.14, 0},
    {"PasteTakesAnyText", 2, "1", "{^V}", "17a", 17, 0},
    {"PasteAtFullDecimalsEndBeeps", 2, "3,14", "{^V}", "3,14", 3.14, 1},
    {"PasteInsideFullDecimalsPushesOutLastDigit", 2, "3,1|4", "{^V}", "3,17a", 3.17, 0},
    {"PasteOverSelectedDecimals", 2, "3,[14]", "{^V}", "3,7a", 3.7, 0},
    {"CutAtFullDecimalsEndBeeps", 2, "3,14", "{^X}", "3,14", 3.14, 1},
    {"CutOfNothingKeepsEveryDigit", 2, "3,1|4", "{^X}", "3,14", 3.14, 0},
    {"CutTakesSelectedDecimals", 2, "3,[14]", "{^X}", "3,", 3, 0},
    {"NavigationKeysPassUnfiltered", 2, "3,14", "{Home}{Left}{End}{BS}", "3,1", 3.1, 0},
};

class NumEditKeys : public ::testing::TestWithParam<std::tuple<Separator, KeyCase>> {};

TEST_P(NumEditKeys, TypedKeysGiveTextAndValue)
{
    const auto& [sep, c] = GetParam();
    LocaleScope locale(sep);
    FormWindow form;
    form.edit->setDecimals(c.decimals);
    form.edit->setFocus();
    ASSERT_TRUE(form.edit->hasFocus());
    // The clipboard is set again for each row because copy and cut rows change it.
    QGuiApplication::clipboard()->setText(localized(clipboardText, sep));
    setEditPicture(form.edit, localized(c.start, sep));

    BeepCounter beeps;
    // The keys are not localized: the same '.' or ',' is typed under both separators, and either
    // one types the locale's separator.
    typeKeys(form.edit, QString::fromLatin1(c.keys));

    EXPECT_EQ(form.edit->text(), localized(c.text, sep));
    EXPECT_DOUBLE_EQ(form.edit->value(), c.value);
    EXPECT_EQ(beeps.count(), c.beeps);
}

// The separator comes first in the tuple and the row second, and the names put the row first, as
// in "CommaTypesSeparator_Point".
INSTANTIATE_TEST_SUITE_P(
    Table, NumEditKeys,
    ::testing::Combine(::testing::Values(Separator::Comma, Separator::Point),
                       ::testing::ValuesIn(keyCases)),
    [](const auto& info) {
        return std::string(std::get<1>(info.param).name) + "_"
            + separatorName(std::get<0>(info.param));
    });

TEST(NumEditKeys, ReadOnlyFieldKeepsItsText)
{
    LocaleScope locale(Separator::Comma);
    FormWindow form;
    form.edit->setDecimals(0);
    form.edit->setFocus();
    setEditPicture(form.edit, "1|2");
    form.edit->setReadOnly(true);

    // Minus, digit and separator are all ignored once the field is read-only.
    typeKeys(form.edit, "-7,");

    EXPECT_EQ(form.edit->text(), "12");
}

} // namespace
