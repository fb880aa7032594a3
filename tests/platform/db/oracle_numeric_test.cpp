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

} // namespace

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
