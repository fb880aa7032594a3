// Oracle's number format models in TO_CHAR and TO_NUMBER: widths, signs, group separators,
// FM, currency, V and EEEE, with D and G from the session or the call's NLS parameters.
// Results are bracketed where their blanks matter.
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class NumberMaskTest : public OracleCaseTest {};

// "Format Models", table "Results of Number Conversions": a sign place leads unless S, MI or
// PR is given; leading 9 places are blank; a zero shows 0 only without decimal places or at a
// 0 place; B blanks a zero integer part; FM drops the blanks and trailing zeros in 9 places.
const OracleCase kReferenceTable[] = {
    {"select '[' || to_char(0, '99.99') || ']', '[' || to_char(0.1, '99.99') || ']',"
     " '[' || to_char(-0.2, '99.99') || ']' from dual",
     "[   .00]|[   .10]|[  -.20]"},
    {"select '[' || to_char(0, '90.99') || ']', '[' || to_char(0.1, '90.99') || ']',"
     " '[' || to_char(-0.2, '90.99') || ']' from dual",
     "[  0.00]|[  0.10]|[ -0.20]"},
    {"select '[' || to_char(0, '9999') || ']', '[' || to_char(1, '9999') || ']', '[' || to_char(0, 'B9999') || ']',"
     " '[' || to_char(1, 'B9999') || ']', '[' || to_char(0, 'B90.99') || ']' from dual",
     "[    0]|[    1]|[     ]|[    1]|[      ]"},
    {"select '[' || to_char(123.456, '999.999') || ']', '[' || to_char(-123.456, '999.999') || ']' from dual",
     "[ 123.456]|[-123.456]"},
    {"select to_char(123.456, 'FM999.009'), to_char(123.45, 'FM999.009'), to_char(123.0, 'FM999.009'),"
     " to_char(123.456, 'FM9.9EEEE'), ltrim(to_char(1e123, '9.9EEEE')) from dual",
     "123.456|123.45|123.00|1.2E+02|1.0E+123"},
    {"select to_char(123.45, 'FML999.99'), to_char(1234567890, '9999999999S'), to_char(-1234567890, '9999999999S')"
     " from dual",
     "$123.45|1234567890+|1234567890-"},
    // The reference's TO_CHAR examples: ' 1210.7', '-1,210.73', ' $1,210.73', ' 000021'.
    {"select '[' || to_char(1210.73, '9999.9') || ']', '[' || to_char(-1210.73, '9G999D99') || ']',"
     " '[' || to_char(1210.73, '$9,999.00') || ']', '[' || to_char(21, '000099') || ']' from dual",
     "[ 1210.7]|[-1,210.73]|[ $1,210.73]|[ 000021]"},
};

// Groups print only between digits; values round half away from zero to the mask's places
// and fill the whole width with '#' when the integer part does not fit; MI and PR put the
// sign after the number (a blank for a positive one); V multiplies by ten per digit after it.
const OracleCase kLayout[] = {
    {"select '[' || to_char(1234, '9,999') || ']', '[' || to_char(123, '9,999') || ']',"
     " '[' || to_char(1234567.891, '9G999G999D99') || ']', '[' || to_char(1234, '0,000,000') || ']' from dual",
     "[ 1,234]|[   123]|[ 1,234,567.89]|[ 0,001,234]"},
    {"select to_char(2.675, '9.99'), to_char(-2.675, '9.99'), to_char(0.5, '9'), to_char(0.4, '9') from dual",
     " 2.68|-2.68| 1| 0"},
    {"select to_char(1234, '999'), to_char(999.99, '999.9'), to_char(-1000, '999') from dual", "####|######|####"},
    {"select '[' || to_char(-12, '9999MI') || ']', '[' || to_char(12, '9999MI') || ']',"
     " '[' || to_char(-87, '999PR') || ']', '[' || to_char(87, '999PR') || ']' from dual",
     "[  12-]|[  12 ]|[ <87>]|[  87 ]"},
    {"select '[' || to_char(3040, '99999V99') || ']', to_char(12.345, 'FM999V99'), to_char(12, 'FMS99'),"
     " to_char(-12, 'FMS99'), to_char(-12, 'FM99MI') from dual",
     "[  304000]|1235|+12|-12|12-"},
};

// FM: "13." keeps its decimal character, ".25" has no leading zero without a 0 place.
const OracleCase kFillMode[] = {
    {"select to_char(12.5, 'FM999.99'), to_char(13, 'FM90.99'), to_char(0.25, 'FM99.99'), to_char(0.1, 'FM90.99'),"
     " to_char(-70, 'FM90.99'), to_char(1, 'FM990D99') from dual",
     "12.5|13.|.25|0.1|-70.|1."},
    {"select to_char(1234.5, 'FM9G999D00'), to_char(-0.5, 'FM0.0'), to_char(5, 'FM00') from dual",
     "1,234.50|-0.5|05"},
};

// A mask is refused with ORA-01481: a group separator that begins it or stands right of the
// decimal character, two decimal characters, MI or PR not last, ',' and '.' mixed with G and D.
const OracleCase kBadMasks[] = {
    {"select to_char(1, ',999') from dual", "ORA-01481: invalid number format model"},
    {"select to_char(1, '9.9,9') from dual", "ORA-01481: invalid number format model"},
    {"select to_char(1, '99.9.9') from dual", "ORA-01481: invalid number format model"},
    {"select to_char(1, '99MI9') from dual", "ORA-01481: invalid number format model"},
    {"select to_char(1890.55, '$99,999D99') from dual", "ORA-01481: invalid number format model"},
    {"select to_char(1, '9X9') from dual", "ORA-01481: invalid number format model"},
};

// "TO_NUMBER" with a mask reads what TO_CHAR writes: the reference's
// TO_NUMBER('-AusDollars100', 'L9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.'' NLS_CURRENCY = ''AusDollars''')
// = -100; text the mask does not describe is ORA-01722.
const OracleCase kToNumber[] = {
    {"select to_number('-AusDollars100', 'L9G999D99', ' NLS_NUMERIC_CHARACTERS = '',.'' NLS_CURRENCY = ''AusDollars'' ')"
     " from dual",
     "-100"},
    {"select to_number('$234.55', '$99,999.99'), to_number('1,234.50', '9G999D99'), to_number('-12', '99'),"
     " to_number('12-', '99MI'), to_number('<12>', '99PR'), to_number('12345', '999V99') from dual",
     "234.55|1234.5|-12|-12|-12|123.45"},
    {"select to_number('1.234,50', '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''') from dual", "1234.5"},
    {"select to_number('1234', '99') from dual", "ORA-01722: invalid number"},
    {"select to_number('12.345', '99.99') from dual", "ORA-01722: invalid number"},
    {"select to_number('1x', '99') from dual", "ORA-01722: invalid number"},
    {"select to_number('12.5', '9999') from dual", "ORA-01722: invalid number"},
    {"select to_number('1,23', '9G999') from dual", "ORA-01722: invalid number"},
    {"select to_number(' 12.5 '), to_number(''), to_number('1', null) from dual", "12.5|NULL|NULL"},
};

// The reference's TO_CHAR(-10000, 'L99G999D99MI', 'NLS_NUMERIC_CHARACTERS = '',.''
// NLS_CURRENCY = ''AusDollars''') = AusDollars10.000,00-; an NLS parameter a number does not
// take, or one that is malformed, is ORA-12702.
const OracleCase kNlsParameters[] = {
    {"select to_char(-10000, 'L99G999D99MI', 'NLS_NUMERIC_CHARACTERS = '',.'' NLS_CURRENCY = ''AusDollars''')"
     " from dual",
     "AusDollars10.000,00-"},
    {"select to_char(1234.5, 'FML9G999D00', 'NLS_CURRENCY=''R$''') from dual", "R$1,234.50"},
    {"select to_char(1, '9', 'NLS_DATE_LANGUAGE=AMERICAN') from dual",
     "ORA-12702: invalid NLS parameter string used in SQL function"},
    {"select to_char(1, '9', 'NLS_NUMERIC_CHARACTERS=''..''') from dual",
     "ORA-12702: invalid NLS parameter string used in SQL function"},
    {"select to_char(1, '9', 'NUMERIC_CHARACTERS='',.''') from dual",
     "ORA-12702: invalid NLS parameter string used in SQL function"},
};

} // namespace

TEST_F(NumberMaskTest, TheReferencesConversionTable)
{
    expectOracle(kReferenceTable);
}

TEST_F(NumberMaskTest, GroupsRoundingOverflowAndTrailingSigns)
{
    expectOracle(kLayout);
}

TEST_F(NumberMaskTest, FillModeDropsBlanksAndTrailingNinePlaceZeros)
{
    expectOracle(kFillMode);
}

TEST_F(NumberMaskTest, MasksOracleRefusesAreRefused)
{
    expectOracle(kBadMasks);
}

TEST_F(NumberMaskTest, ToNumberReadsTheMask)
{
    expectOracle(kToNumber);
}

TEST_F(NumberMaskTest, NlsParametersOfTheCall)
{
    expectOracle(kNlsParameters);
}

TEST_F(NumberMaskTest, DAndGFollowTheSession)
{
    exec(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));   // NLS_NUMERIC_CHARACTERS ',.'
    const OracleCase cases[] = {
        {"select to_char(1234567.891, 'FM9G999G999D00'), to_char(1234.5, 'FM9,999.00'), to_number('1.234,5', '9G999D9')"
         " from dual",
         "1.234.567,89|1,234.50|1234.5"},
        // The call's parameters win over the session's.
        {"select to_char(1234.5, 'FM9G999D00', 'NLS_NUMERIC_CHARACTERS=''.,''') from dual", "1,234.50"},
    };
    expectOracle(cases);
}
