// Functions that choose among their arguments: NVL, NVL2, COALESCE, GREATEST and LEAST,
// with Oracle's '' as null and Oracle's types for the value chosen.
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class ChoiceFunctionsTest : public OracleCaseTest {};

// "NVL", "NVL2": '' is null; NVL2's value takes the type of its second argument.
const OracleCase kNulls[] = {
    {"select nvl('', 'x'), nvl('', ''), nvl(1, 2) from dual", "x|NULL|1"},
    {"select nvl2('a', 'b', 'c'), nvl2('', 'b', 'c'), nvl2(null, 'b', '') from dual", "b|c|NULL"},
    {"select nvl2(null, 'x', 5) || '!', nvl2(null, 1, '5') + 1 from dual", "5!|6"},
    {"select nvl2(null, 1, 'x') from dual", "ORA-01722: invalid number"},
};

// "COALESCE": the first non-null expression; it takes at least two.
const OracleCase kCoalesce[] = {
    {"select coalesce(null, '', 'c', 'd'), coalesce(null, null), coalesce('', 0) from dual", "c|NULL|0"},
    {"select coalesce('a') from dual", "ORA-00938: not enough arguments for function"},
};

// "GREATEST", "LEAST": the first argument's type decides how all compare; texts compare
// without padding, character by character; a null argument makes the value null.
// The reference's own: GREATEST('HARRY', 'HARRIOT', 'HAROLD') = HARRY,
// LEAST('HARRY', 'HARRIOT', 'HAROLD') = HAROLD, GREATEST(1, '3.925', '2.4') = 3.925,
// LEAST(1, '2.1', '.000832') = .000832.
const OracleCase kExtremes[] = {
    {"select greatest('HARRY', 'HARRIOT', 'HAROLD'), least('HARRY', 'HARRIOT', 'HAROLD') from dual", "HARRY|HAROLD"},
    {"select greatest(1, '3.925', '2.4'), least(1, '2.1', '.000832') from dual", "3.925|0.000832"},
    // A number first compares as numbers; a text first compares '10' before '2'.
    {"select greatest(2, '10'), greatest('2', 10), least('abc', 'abd', 'ab') from dual", "10|2|ab"},
    {"select greatest(1, null, 3), least('a', ''), greatest(4) from dual", "NULL|NULL|4"},
    {"select greatest(1, 'x') from dual", "ORA-01722: invalid number"},
    // Dates arrive as day counts and compare as such, also before 1970.
    {"select to_char(greatest(to_date('1969-12-31', 'YYYY-MM-DD'), to_date('1969-07-20', 'YYYY-MM-DD')), 'YYYY-MM-DD'),"
     " to_char(least(to_date('2024-01-31', 'YYYY-MM-DD'), to_date('1969-07-20', 'YYYY-MM-DD')), 'YYYY-MM-DD')"
     " from dual",
     "1969-12-31|1969-07-20"},
};

} // namespace

TEST_F(ChoiceFunctionsTest, EmptyTextIsNullAndTheValueHasOraclesType)
{
    expectOracle(kNulls);
    expectOracle(kCoalesce);
}

TEST_F(ChoiceFunctionsTest, GreatestAndLeastCompareInTheFirstArgumentsType)
{
    expectOracle(kExtremes);
}
