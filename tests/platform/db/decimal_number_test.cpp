// NUMBER is decimal, through the embedded driver: + - * give Oracle's exact decimal results for
// operands and results of up to 15 significant digits, so comparisons, ROUND, TRUNC, CEIL, FLOOR
// and TO_CHAR of them agree with Oracle's. SQL Language Reference: "NUMBER Data Type" (decimal,
// up to 38 significant digits), "Arithmetic Operators". Values shown with 15 significant digits
// hide a binary result's error, so most cases compare the result too.
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class DecimalNumberTest : public OracleCaseTest {
protected:
    void SetUp() override
    {
        OracleCaseTest::SetUp();
        exec(QStringLiteral("create table zepra.peso_lote (id number(6), lote varchar2(4), peso number(12,3))"));
        const char* const rows[] = {"1, 'A', 0.1", "2, 'A', 0.2", "3, 'A', -0.3", "4, 'B', 1.1",
                                    "5, 'B', 2.2", "6, 'B', null", "7, 'C', null"};
        for (const char* row : rows)
            exec(QStringLiteral("insert into zepra.peso_lote values (%1)").arg(QLatin1String(row)));
    }
};

// "Arithmetic Operators" on NUMBER: in binary, 1.1 * 3 is 3.3000000000000003, 0.1 + 0.2 is
// 0.30000000000000004, 0.07 * 100 is 7.000000000000001 and 0.7 - 1 is -0.30000000000000004.
const OracleCase kDecimalOperators[] = {
    {"select 1.1 * 3, 0.1 + 0.2 from dual", "3.3|0.3"},
    {"select case when 1.1 * 3 = 3.3 then 'y' else 'n' end, case when 0.1 + 0.2 = 0.3 then 'y' else 'n' end,"
     " case when 0.07 * 100 = 7 then 'y' else 'n' end from dual",
     "y|y|y"},
    {"select count(*) from dual where 0.1 + 0.2 = 0.3 and 1.1 * 3 = 3.3", "1"},
    {"select -0.1 - 0.2, 0.7 - 1, 3 * -1.1 from dual"
     " where -0.1 - 0.2 = -0.3 and 0.7 - 1 = -0.3 and 3 * -1.1 = -3.3 and -(0.1 + 0.2) = -0.3",
     "-0.3|-0.3|-3.3"},
    {"select 0.1 + 0.2 * 3 - 0.05 from dual where (0.1 + 0.2) * 3 = 0.9 and 0.65 = 0.1 + 0.2 * 3 - 0.05", "0.65"},
    {"select count(*) from dual where 123.45 * 0.001 = 0.12345 and 12345678.1234567 + 0.0000001 = 12345678.1234568",
     "1"},
    // Whole numbers stay exact integers: no double holds 9007199254740993.
    {"select 7 + 2, 7 - 9, -6 * 7, 9007199254740993 + 0, 3037000499 * 3037000499 from dual",
     "9|-2|-42|9007199254740993|9223372030926249001"},
    {"select 1 / 3 * 3, case when 1 / 3 * 3 = 1 then 'y' else 'n' end, case when 1 / 3 + 0 = 1 / 3 then 'y' end"
     " from dual",
     "1|n|y"},
    // Texts are read as numbers (SQL Language Reference, "Implicit Data Conversion").
    {"select '1.1' * 3, case when '0.1' + 0.2 = 0.3 then 'y' end, 1 - ' 0.7 ' from dual", "3.3|y|0.3"},
    {"select 'x' * 2 from dual", "ORA-01722: invalid number"},
    {"select null + 1, 2 * null, '' - 1, 1 - null from dual", "NULL|NULL|NULL|NULL"},
    // Columns: the stored values are NUMBER(12,3) decimals.
    {"select id, peso * 3 from zepra.peso_lote where peso * 3 = 3.3 or peso + 0.1 = 0.3 or peso - 0.4 = -0.7"
     " order by id",
     "2|0.6;3|-0.9;4|3.3"},
};

// "Datetime/Interval Arithmetic": a date plus days and the days between two dates stay as they were.
const OracleCase kDateArithmeticStays[] = {
    {"select to_char(date '2024-02-28' + 1.5, 'YYYY-MM-DD HH24:MI'), date '2024-03-01' - date '2024-02-28',"
     " to_char(date '2024-03-01' - 0.25, 'DD HH24:MI'), to_char(0.5 + date '2024-03-01', 'DD HH24:MI') from dual",
     "2024-02-29 12:00|2|29 18:00|01 12:00"},
    {"select date '2024-03-01' * 2 from dual", "ORA-00932"},
};

// What reads a result follows from its being exact: TO_CHAR, ROUND, TRUNC, and CEIL and FLOOR,
// which a binary 3.0000000000000004 or 7.999999999999999 would move.
const OracleCase kExactResultsRead[] = {
    {"select to_char(0.1 + 0.2), to_char(1.1 * 3), to_char(0.3 - 1), to_char(2 - 2.5) from dual", ".3|3.3|-.7|-.5"},
    {"select ceil(0.1 * 3 * 10), floor((0.1 + 0.7) * 10), ceil(-(0.7 - 1) * 10) from dual", "3|8|3"},
    {"select round(1.005 * 1000), round(2.675 * 1, 2), trunc((0.1 + 0.2) * 10), trunc(0.7 - 1, 1) from dual",
     "1005|2.68|3|-0.3"},
};

} // namespace

TEST_F(DecimalNumberTest, OperatorsComputeNumbersAsDecimals)
{
    expectOracle(kDecimalOperators);
}

TEST_F(DecimalNumberTest, DateArithmeticStaysAsItWas)
{
    expectOracle(kDateArithmeticStays);
}

TEST_F(DecimalNumberTest, ExactResultsReadAsOraclesDo)
{
    expectOracle(kExactResultsRead);
}
