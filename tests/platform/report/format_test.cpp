/*
 * Checks formatValue, which turns a QVariant into text from a pattern and FormatSettings, through
 * table-driven cases, and checks FormatSettings::fromLocale. The cases show the number patterns at
 * work. ';' separates positive, negative and zero sections. '#' and '0' mark optional and required
 * digits, and ',' asks for grouping. Quoted or plain literal text is kept. In date patterns 'm' is
 * the month but means minutes after an hour, and 'n' gives minutes. brazilianSeparators picks one
 * of the two helper settings, so a single pattern is checked with both separator sets.
 */
#include "ReportTestSupport.h"
#include "platform/report/ValueFormatter.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace report {
namespace {

// `what` labels the case in output, and brazilianSeparators chooses the settings helper.
struct FormatCase {
    const char* what;
    QVariant value;
    QString format;
    bool brazilianSeparators;
    QString expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }


class ValueFormatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ValueFormatting, PrintsTheExpectedText)
{
    const FormatCase& c = GetParam();
    const FormatSettings settings = c.brazilianSeparators ? test::brazilian() : test::english();
    EXPECT_EQ(formatValue(c.value, c.format, settings), c.expected) << c.what;
}

// The same weight and count patterns the sample layout uses.
const QString kWeight = QStringLiteral("#,0.000;-#,0.000");
const QString kCount = QStringLiteral("#,0;-#,0");

// Rounding is half away from zero on the shortest decimal form: 2.0005 gives 2,001. A value that
// rounds to zero loses its minus, and 999999.9996 carries into a new group. A one-section pattern
// puts the minus before any literal (-Total:1.234). With no pattern a double prints ungrouped with
// the decimal separator, and the lowest qlonglong prints whole.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ValueFormatting,
    ::testing::Values(
        FormatCase{"grouping and three decimals", 1234.5, kWeight, true, "1.234,500"},
        FormatCase{"same with point separators", 1234.5, kWeight, false, "1,234.500"},
        FormatCase{"negative section keeps its minus", -1234.5, kWeight, true, "-1.234,500"},
        FormatCase{"millions", 1234567.891, kWeight, true, "1.234.567,891"},
        FormatCase{"below one keeps a leading zero", 0.5, kWeight, true, "0,500"},
        FormatCase{"zero", 0.0, kWeight, true, "0,000"},
        FormatCase{"rounds to zero without a minus", -0.0004, kWeight, true, "0,000"},
        FormatCase{"half rounds away from zero", 0.0005, kWeight, true, "0,001"},
        FormatCase{"rounds on the shortest decimal form", 2.0005, kWeight, true, "2,001"},
        FormatCase{"negative half rounds away from zero", -2.0005, kWeight, true, "-2,001"},
        FormatCase{"carry runs into a new group", 999999.9996, kWeight, false, "1,000,000.000"},
        FormatCase{"integer count", QVariant(qlonglong(1234567)), kCount, true, "1.234.567"},
        FormatCase{"negative integer", QVariant(qlonglong(-5)), kCount, true, "-5"},
        FormatCase{"fraction rounded away in a whole-number format", 2.5, kCount, true, "3"},
        FormatCase{"literal text before the number", QVariant(qlonglong(1234)), "Total:,0", true, "Total:1.234"},
        FormatCase{"one-section format puts the minus first", -1234.0, "Total:,0", true, "-Total:1.234"},
        FormatCase{"negative and zero sections", -3.0, "0.00;(0.00);'zero'", false, "(3.00)"},
        FormatCase{"zero section", 0.0, "0.00;(0.00);'zero'", false, "zero"},
        FormatCase{"optional digits only", 0.5, "#.##", false, ".5"},
        FormatCase{"optional decimals trimmed", 1.5, "0.0##", false, "1.5"},
        FormatCase{"required integer digits", 7.0, "000", false, "007"},
        FormatCase{"largest integer", QVariant(std::numeric_limits<qlonglong>::min()), kCount, false,
                   "-9,223,372,036,854,775,808"},
        FormatCase{"plain double uses the decimal separator", 1234.5, "", true, "1234,5"},
        FormatCase{"plain integer", QVariant(qlonglong(42)), "", true, "42"}));

// Null values, including a typed null date-time, and byte arrays print blank, and strings ignore a
// number pattern. A date-time without a pattern prints date and time, or only the date at
// midnight.
INSTANTIATE_TEST_SUITE_P(
    OtherValues, ValueFormatting,
    ::testing::Values(
        FormatCase{"null prints blank", QVariant(), kWeight, true, ""},
        FormatCase{"null date prints blank", QVariant(QMetaType(QMetaType::QDateTime)), "", true, ""},
        FormatCase{"date and time by default", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "", true,
                   "05/03/2024 14:07:09"},
        FormatCase{"midnight shows the date only", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "", true, "05/03/2024"},
        FormatCase{"pattern: m after an hour is minutes", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)),
                   "dd/mm/yyyy hh:mm", true, "05/03/2024 14:07"},
        FormatCase{"pattern: short forms", QDateTime(QDate(2024, 3, 5), QTime(4, 7, 9)), "d/m/yy h:n:s", true,
                   "5/3/24 4:7:9"},
        FormatCase{"quoted text stays", QDateTime(QDate(2024, 3, 5), QTime(14, 7)), "'dia' dd", true, "dia 05"},
        FormatCase{"text ignores a number format", QString("abc"), kWeight, true, "abc"},
        FormatCase{"binary prints blank", QByteArray("\x01\x02", 2), "", true, ""}));

TEST(ValueFormatting, DateSeparatorComesFromTheSettings)
{
    FormatSettings s = test::brazilian();
    s.dateSeparator = QLatin1Char('.');
    // The dateSeparator setting replaces the slash of the default short date.
    EXPECT_EQ(formatValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), {}, s), "05.03.2024");
}

TEST(FormatSettings, SeparatorsFollowTheLocale)
{
    const FormatSettings br = FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(br.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(br.thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(br.dateSeparator, QLatin1Char('/'));
    const FormatSettings us = FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(us.thousandSeparator, QLatin1Char(','));
    // The short date format is written in the module's pattern letters, with mm for the month, not
    // Qt's MM.
    EXPECT_EQ(br.shortDateFormat, "dd/mm/yyyy");
    // The C locale spells the month out: no mark between numeric fields, the slash stays.
    EXPECT_EQ(FormatSettings::fromLocale(QLocale::c()).dateSeparator, QLatin1Char('/'));
    // A locale that separates numeric date fields with dots yields '.'.
    EXPECT_EQ(FormatSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany)).dateSeparator, QLatin1Char('.'));
}

} // namespace
} // namespace report
