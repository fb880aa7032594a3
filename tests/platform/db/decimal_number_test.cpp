// NUMBER is decimal, through the embedded driver: + - * and SUM and AVG give Oracle's exact
// decimal results for operands and results of up to 15 significant digits, so comparisons,
// ROUND, TRUNC, CEIL, FLOOR and TO_CHAR of them agree with Oracle's. SQL Language Reference:
// "NUMBER Data Type" (decimal, up to 38 significant digits), "Arithmetic Operators", "SUM" and
// "AVG" (aggregate and analytic; nulls left out, null when no value is left, "Aggregate
// Functions"). Values shown with 15 significant digits hide a binary result's error, so most
// cases compare the result too.
#include "OracleCaseTest.h"
#include <cstdint>
#include <vector>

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
    {"select 123456789012345678 / 3, -9007199254740993 / 1, 7 / 2 from dual", "41152263004115226|-9007199254740993|3.5"},
    // Past 15 significant digits a result is the double nearest the exact decimal, as the literal is.
    {"select count(*) from dual where 0.123456789012345 + 1 = 1.123456789012345", "1"},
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

// "SUM" and "AVG": the exact decimal total; in binary the three weights of lot A leave
// 5.551115123125783e-17 and lot B's total is 3.3000000000000003.
const OracleCase kDecimalAggregates[] = {
    {"select sum(peso), avg(peso), count(peso) from zepra.peso_lote where lote = 'A'", "0|0|3"},
    {"select lote, sum(peso), avg(peso) from zepra.peso_lote group by lote order by lote", "A|0|0;B|3.3|1.65;C|NULL|NULL"},
    {"select lote from zepra.peso_lote group by lote having sum(peso) = 3.3 or avg(peso) = 0 order by lote", "A;B"},
    {"select count(*) from zepra.peso_lote having avg(peso) = 0.66", "7"},
    // Nulls are left out; no value left is null.
    {"select sum(peso), avg(peso) from zepra.peso_lote where lote = 'C'", "NULL|NULL"},
    {"select sum(peso), avg(peso) from zepra.peso_lote where 1 = 0", "NULL|NULL"},
    {"select sum(null), avg(null) from dual", "NULL|NULL"},
    // Integers sum exactly past 64 bits: 18446744073709551614, shown with 15 digits.
    {"select sum(n), case when sum(n) = 18446744073709551614 then 'y' end, avg(n) from"
     " (select 9223372036854775807 n from dual union all select 9223372036854775807 from dual)",
     "1.84467440737096e+19|y|9223372036854775807"},
    {"select sum(n), avg(n) from (select -9223372036854775807 n from dual union all select -5 from dual"
     " union all select 9223372036854775807 from dual)",
     "-5|-1.66666666666667"},
    {"select avg(n) from (select 1 n from dual union all select 2 from dual union all select 2 from dual)",
     "1.66666666666667"},
    {"select sum(distinct p), case when sum(distinct p) = 0.3 then 'y' end from"
     " (select 0.1 p from dual union all select 0.1 from dual union all select 0.2 from dual)",
     "0.3|y"},
    // Texts are read as numbers, as Oracle converts them.
    {"select sum(t), case when sum(t) = 0.3 then 'y' end from (select '0.1' t from dual union all select '0.2' from dual)",
     "0.3|y"},
    {"select sum(t) from (select 'x' t from dual)", "ORA-01722: invalid number"},
};

// SUM and AVG over a window, growing and sliding.
const OracleCase kDecimalWindows[] = {
    {"select id, sum(peso) over (order by id) from zepra.peso_lote where lote = 'A' order by id", "1|0.1;2|0.3;3|0"},
    {"select id, sum(peso) over (order by id rows between 1 preceding and current row),"
     " avg(peso) over (order by id rows between 1 preceding and current row) from zepra.peso_lote where id <= 5"
     " order by id",
     "1|0.1|0.1;2|0.3|0.15;3|-0.1|-0.05;4|0.8|0.4;5|3.3|1.65"},
    {"select count(*) from (select sum(peso) over (order by id rows between 1 preceding and current row) s,"
     " avg(peso) over (order by id rows between 1 preceding and current row) a from zepra.peso_lote where id <= 5)"
     " where s in (0.1, 0.3, -0.1, 0.8, 3.3) and a in (0.1, 0.15, -0.05, 0.4, 1.65)",
     "5"},
    {"select id, sum(peso) over (partition by lote) from zepra.peso_lote where lote in ('A', 'B') order by id",
     "1|0;2|0;3|0;4|3.3;5|3.3;6|3.3"},
    {"select id, sum(peso) over (order by id rows between 1 following and 1 following) from zepra.peso_lote"
     " where lote = 'A' order by id",
     "1|0.2;2|-0.3;3|NULL"},
    // Whole-partition aggregates in a query sorted by the partition first (sorted once): a null
    // partition last, the rest of the ORDER BY within each partition, every row its partition's.
    {"select x.lote, x.peso, sum(x.peso) over (partition by x.lote), count(1) over (partition by x.lote),"
     " max(x.id) over (partition by x.lote)"
     " from (select id, decode(lote, 'C', null, lote) lote, peso from zepra.peso_lote) x order by x.lote, x.peso desc",
     "A|0.2|0|3|3;A|0.1|0|3|3;A|-0.3|0|3|3;B|NULL|3.3|3|6;B|2.2|3.3|3|6;B|1.1|3.3|3|6;NULL|NULL|NULL|1|7"},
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

TEST_F(DecimalNumberTest, SumAndAverageAreExactDecimalTotals)
{
    expectOracle(kDecimalAggregates);
}

TEST_F(DecimalNumberTest, SumAndAverageOverWindows)
{
    expectOracle(kDecimalWindows);
}

// A product's weight summed over a million weighings, ins and outs to the gram: each is
// kilos[i] + grams[j] / 1000 for one of 1000 x 1000 pairs, written by one INSERT (one
// transaction). The total is the exact decimal of the grams, and a last weighing that takes the
// product out again leaves exactly 0.
TEST_F(DecimalNumberTest, MillionWeightsSumToTheExactDecimalTotal)
{
    constexpr int kSide = 1000;
    std::uint64_t seed = 20240229;
    const auto next = [&seed](int range) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((seed >> 33) % std::uint64_t(range));
    };
    std::vector<int> kilos;
    std::vector<int> grams;
    for (int i = 0; i < kSide; ++i) {
        kilos.push_back(next(1001) - 500);
        grams.push_back(next(1000));
    }
    const auto insertAll = [this](const char* table, const std::vector<int>& values) {
        exec(QStringLiteral("create table zepra.%1 (n number(4))").arg(QLatin1String(table)));
        for (size_t first = 0; first < values.size(); first += 500) {   // SQLite's limit on a compound SELECT
            QStringList selects;
            for (size_t i = first; i < values.size() && i < first + 500; ++i)
                selects << QStringLiteral("select %1 from dual").arg(values[i]);
            exec(QStringLiteral("insert into zepra.%1 (n) ").arg(QLatin1String(table))
                 + selects.join(QStringLiteral(" union all ")));
        }
    };
    insertAll("quilos", kilos);
    insertAll("gramas", grams);
    exec(QStringLiteral("create table zepra.pesagem_produto (peso number(12,3))"));
    exec(QStringLiteral("insert into zepra.pesagem_produto (peso)"
                        " select (q.n * 1000 + g.n) / 1000 from zepra.quilos q, zepra.gramas g"));

    std::int64_t totalGrams = 0;
    double binaryTotal = 0;
    for (int k : kilos) {
        for (int g : grams) {
            totalGrams += std::int64_t(k) * 1000 + g;
            binaryTotal += double(std::int64_t(k) * 1000 + g) / 1000;
        }
    }
    const double exactTotal = double(totalGrams) / 1000;   // one correctly rounded division
    ASSERT_NE(binaryTotal, exactTotal) << "weights that a binary sum gets right would prove nothing";

    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zepra.pesagem_produto")).toLongLong(), kSide * kSide);
    EXPECT_EQ(scalar(QStringLiteral("select sum(peso) from zepra.pesagem_produto")).toDouble(), exactTotal);
    EXPECT_EQ(scalar(QStringLiteral("select avg(peso) from zepra.pesagem_produto")).toDouble(),
              double(totalGrams) / 1e9);

    exec(QStringLiteral("insert into zepra.pesagem_produto (peso) values (%1 / 1000)").arg(-totalGrams));
    const QVariant zero = scalar(QStringLiteral("select sum(peso) from zepra.pesagem_produto"));
    EXPECT_EQ(zero.toDouble(), 0.0) << zero.toString().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zepra.pesagem_produto having sum(peso) = 0")).toLongLong(),
              kSide * kSide + 1);
}
