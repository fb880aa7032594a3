// Oracle's arithmetic on NUMBER through the embedded driver: division, MOD, ROUND and TRUNC, exact for decimal operands as NUMBER is.
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class NumericFunctionsTest : public OracleCaseTest {};

// SQL Language Reference, "Arithmetic Operators": / divides; a zero divisor is ORA-01476.
const OracleCase kDivision[] = {
    {"select 7 / 2, -7 / 2, 6 / 3 from dual", "3.5|-3.5|2"},
    // NUMBER divides decimals: 0.3 / 0.1 is 3, not 2.9999999999999996.
    {"select 0.3 / 0.1, 1 / 3 from dual", "3|0.333333333333333"},
    {"select 5 / 0 from dual", "ORA-01476: divisor is equal to zero"},
    // "NUMBER Data Type": a quotient keeps 38 significant digits, so thirds add up to a whole
    // one where the quotients meet in one expression.
    {"select 2/3 + 1/3, 1 - 1/3 - 2/3, (1/3 + 2/3) * 3, 1/3/2 + 1/3/2 + 2/3 from dual", "1|0|3|1"},
    {"select 1/7 + 6/7, 10/4 + 1/3 from dual", "1|2.83333333333333"},
    // Compared, a quotient keeps those digits: a third times three is .99...9, not 1.
    {"select case when 1/3 * 3 = 1 then 'y' else 'n' end, case when 2/3 + 1/3 = 1 then 'y' else 'n' end,"
     " case when 1/3 * 3 < 1 then 'y' else 'n' end, case when 1/3/2 + 1/3/2 + 2/3 = 1 then 'y' else 'n' end from dual",
     "n|y|y|y"},
    {"select null / 0, '' / 2, 2 / null from dual", "NULL|NULL|NULL"},
    // Texts convert implicitly as numbers, or fail as Oracle's conversion does.
    {"select '7.5' / ' 2.5 ' from dual", "3"},
    {"select '7,5' / 2 from dual", "ORA-01722: invalid number"},
    {"select 'inf' / 2 from dual", "ORA-01722: invalid number"},
};

// "MOD": the remainder keeps the sign of m (m - n * TRUNC(m / n)); MOD(m, 0) is m.
const OracleCase kMod[] = {
    {"select mod(11, 4), mod(-11, 4), mod(11, -4), mod(-11, -4) from dual", "3|-3|3|-3"},
    {"select mod(5.5, 2), mod(-5.5, 2), mod(0.3, 0.1), mod(7, 0), mod(-7.25, 0) from dual", "1.5|-1.5|0|7|-7.25"},
    {"select mod(null, 2), mod(2, '') from dual", "NULL|NULL"},
    {"select mod('x', 2) from dual", "ORA-01722: invalid number"},
};

// "ROUND (number)": half away from zero, on the decimal value; negative places round left
// of the point (ROUND(15.193, -1) = 20). "TRUNC (number)": toward zero (TRUNC(15.79, -1) = 10).
const OracleCase kRoundTrunc[] = {
    {"select round(15.193, 1), round(15.193, -1), round(1234.5678, -2), round(15.193) from dual", "15.2|20|1200|15"},
    {"select round(2.5), round(-2.5), round(0.5), round(-0.5), round(-0.4) from dual", "3|-3|1|-1|0"},
    // 1.005 and 2.675 are decimals here, whatever their nearest doubles are.
    {"select round(1.005, 2), round(2.675, 2), round(-2.675, 2) from dual", "1.01|2.68|-2.68"},
    {"select round(999.95, 1), round(0.004, 2), round(123, 5) from dual", "1000|0|123"},
    {"select trunc(15.79, 1), trunc(15.79, -1), trunc(-2.7), trunc(0.29, 2), trunc(1234.5678, -2) from dual",
     "15.7|10|-2|0.29|1200"},
    {"select round(null), round(1.5, null), trunc('') from dual", "NULL|NULL|NULL"},
    {"select round('2.45', 1), trunc('-2.45', 1) from dual", "2.5|-2.4"},
    {"select round('abc') from dual", "ORA-01722: invalid number"},
};

// Ids and lot numbers of 16 to 19 digits keep every digit through the numeric functions, as
// NUMBER holds 38: "TRUNC (number)" and "ROUND (number)" (a whole number to places at or right of
// the point is itself), "MOD" and "REMAINDER" (N the nearest whole number, the even one of two),
// "GREATEST"/"LEAST" (compared as numbers, the first argument's type), "DECODE" (numeric
// comparison in the first search value's type), "TO_CHAR (number)" (text minimum and masks).
// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold.
const OracleCase kBeyondFifteenDigits[] = {
    {"select trunc(1234567890123456) - 1234567890123450, round(1234567890123456, 2) - 1234567890123450 from dual", "6|6"},
    {"select round(1234567890123456789, -3), trunc(1234567890123456789, -3), round(-1234567890123456789, -1) from dual",
     "1234567890123457000|1234567890123456000|-1234567890123456790"},
    {"select trunc(1234567890123456.0), round(1234567890123455.5) - 1234567890123450 from dual",
     "1234567890123456|6"},
    {"select mod(1234567890123456789, 10), mod(9007199254740993, 2), mod(-9007199254740993, 10), "
     "remainder(9007199254740993, 2) from dual",
     "9|1|-3|1"},
    {"select mod(1234567890123456, 1000.5), mod(1234567890123456.5, 2) from dual", "123|0.5"},
    {"select greatest(9007199254740992, 9007199254740993), least(9007199254740993, 9007199254740992, '9007199254740994') "
     "from dual",
     "9007199254740993|9007199254740992"},
    {"select greatest(1.5, 9007199254740993, 2), least(2, 1.5, '1,5') from dual", "ORA-01722: invalid number"},
    {"select decode(9007199254740993, 9007199254740992, 'near', 9007199254740993, 'same', 'none'), "
     "decode(9007199254740992, 9007199254740993, 'near', 'none') from dual",
     "same|none"},
    {"select to_char(1234567890123456789), to_char(1234567890123456789, '9999999999999999999'), "
     "to_char(-9007199254740993, 'FM9G999G999G999G999G999') from dual",
     "1234567890123456789| 1234567890123456789|-9,007,199,254,740,993"},
};

} // namespace

TEST_F(NumericFunctionsTest, WholeNumbersBeyondFifteenDigitsKeepEveryDigit)
{
    expectOracle(kBeyondFifteenDigits);
}

TEST_F(NumericFunctionsTest, DivisionIsOraclesAndNeverIntegerDivision)
{
    expectOracle(kDivision);
}

TEST_F(NumericFunctionsTest, ModKeepsTheSignOfTheDividendAndTakesFractions)
{
    expectOracle(kMod);
}

TEST_F(NumericFunctionsTest, RoundAndTruncWorkOnTheDecimalValue)
{
    expectOracle(kRoundTrunc);
}

TEST_F(NumericFunctionsTest, DivisionFollowsTheSessionsDecimalCharacter)
{
    exec(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
    // With NLS_NUMERIC_CHARACTERS ',.' a text number has a comma, and a point is no number.
    const OracleCase cases[] = {
        {"select '7,5' / 2, mod('5,5', 2) from dual", "3.75|1.5"},
        {"select '7.5' / 2 from dual", "ORA-01722: invalid number"},
    };
    expectOracle(cases);
}
