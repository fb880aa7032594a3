// Oracle forms the embedded driver answers as Oracle does, each table with the section of
// Oracle's SQL Language Reference its answers follow.
#include "OracleCaseTest.h"
#include "platform/db/ParamParser.h"

using namespace sqlite_test;

namespace {

class DialectFormsTest : public OracleCaseTest {
protected:
    void prepareModel(ServerModel& model) override { addPortugueseDateLanguage(model); }

    void SetUp() override
    {
        OracleCaseTest::SetUp();
        exec(QStringLiteral("create table zepra.amostra (id number(4), lote varchar2(10), sigla char(4), peso number(10,3),"
                            " coleta date)"));
        const char* const rows[] = {
            "insert into zepra.amostra values (1, 'L1', 'AB', 2.5, to_date('05/02/2024 13:30', 'DD/MM/YYYY HH24:MI'))",
            "insert into zepra.amostra values (2, 'L1 ', 'AB', 10, to_date('06/02/2024', 'DD/MM/YYYY'))",
            "insert into zepra.amostra values (3, 'L2', 'CD', -1, null)",
            "insert into zepra.amostra values (4, 'L3', 'CD', 0, to_date('29/02/2024', 'DD/MM/YYYY'))",
        };
        for (const char* sql : rows)
            exec(QString::fromUtf8(sql));
    }
};

// "REMAINDER": n2 - n1 * N, N the integer nearest n2 / n1, the even one when n2 / n1 is x.5;
// for NUMBER arguments a zero n1 is an error. "MOD" rounds the other way (FLOOR).
const OracleCase kRemainder[] = {
    {"select remainder(11, 4), remainder(10, 4), remainder(14, 4), remainder(-11, 4), remainder(18, 7) from dual",
     "-1|2|-2|1|-3"},
    {"select remainder(5.5, 2), remainder(0.3, 0.1), remainder(-7.5, 5), remainder(2.5, -1) from dual",
     "-0.5|0|2.5|0.5"},
    {"select remainder(7, 0) from dual", "ORA-01476: divisor is equal to zero"},
    {"select remainder(null, 2), remainder(2, '') from dual", "NULL|NULL"},
    {"select remainder('11', 4), remainder('x', 4) from dual", "ORA-01722: invalid number"},
};

TEST_F(DialectFormsTest, Remainder)
{
    expectOracle(kRemainder);
}

// "NEXT_DAY": the first named weekday later than the date, at the date's time of day; the day
// is named in the session's date language, in full or by at least its abbreviation, what
// follows the abbreviation ignored. Any other text: ORA-01846.
const OracleCase kNextDay[] = {
    {"select next_day(coleta, 'MONDAY'), next_day(coleta, 'tue'), next_day(coleta, 'Sunday'),"
     " next_day(coleta, 'FRIXYZ') from zepra.amostra where id = 1",
     "2024-02-12 13:30:00|2024-02-06 13:30:00|2024-02-11 13:30:00|2024-02-09 13:30:00"},
    {"select next_day(coleta, 'THU') from zepra.amostra where id = 4", "2024-03-07 00:00:00"},
    {"select next_day(coleta, 'MO') from zepra.amostra where id = 1", "ORA-01846: not a valid day of the week"},
    {"select next_day(coleta, 'SEGUNDA') from zepra.amostra where id = 1", "ORA-01846"},
    {"select next_day(coleta, 'MON') from zepra.amostra where id = 3", "NULL"},
};

TEST_F(DialectFormsTest, NextDayInTheSessionsLanguage)
{
    expectOracle(kNextDay);
    exec(QStringLiteral("BEGIN TESTE.PORTUGUES; END;"));
    const OracleCase portuguese[] = {
        {"select next_day(coleta, 'SEGUNDA-FEIRA'), next_day(coleta, 'sáb'), next_day(coleta, 'qui')"
         " from zepra.amostra where id = 1",
         "2024-02-12 13:30:00|2024-02-10 13:30:00|2024-02-08 13:30:00"},
        {"select next_day(coleta, 'MONDAY') from zepra.amostra where id = 1", "ORA-01846"},
    };
    expectOracle(portuguese);
}

// "EXTRACT (datetime)": a DATE has only YEAR, MONTH and DAY to extract; the time fields belong
// to TIMESTAMP values, so they are ORA-30076 for a DATE.
const OracleCase kExtract[] = {
    {"select extract(year from coleta), extract(month from coleta), extract(day from coleta) from zepra.amostra"
     " where id = 4",
     "2024|2|29"},
    {"select extract(year from date '1999-12-31') + 1, extract(day from coleta) from zepra.amostra where id = 3",
     "2000|NULL"},
    {"select id from zepra.amostra where extract(month from coleta) = 2 and extract(day from coleta) > 5 order by id",
     "2;4"},
    {"select extract(hour from coleta) from zepra.amostra", "ORA-30076: invalid extract field for extract source"},
    {"select extract(minute from sysdate) from dual", "ORA-30076"},
    {"select extract(second from coleta) from zepra.amostra", "ORA-30076"},
};

TEST_F(DialectFormsTest, ExtractFromDates)
{
    expectOracle(kExtract);
}

// "CAST": a number becomes a value of the target type: INTEGER is NUMBER(38), NUMBER(p) and
// NUMBER(p,s) round to the scale ("NUMBER Data Type": a value is rounded to the scale, and more
// digits than precision - scale before the point is ORA-01438), DECIMAL's scale defaults to 0.
const OracleCase kCastToNumber[] = {
    {"select cast(2.7 as integer), cast(-2.5 as int), cast('2.7' as integer), cast(2.7 as number) from dual",
     "3|-3|3|2.7"},
    {"select cast(2.345 as number(5,2)), cast(123.4 as number(3)), cast(1.25 as decimal(3,1)), cast(2.5 as decimal),"
     " cast(1250 as number(*,-2)) from dual",
     "2.35|123|1.3|3|1300"},
    {"select cast(peso as integer) from zepra.amostra order by id", "3;10;-1;0"},
    {"select cast(1234 as number(3)) from dual",
     "ORA-01438: value larger than specified precision allowed for this column"},
    {"select cast(99.95 as number(3,1)) from dual", "ORA-01438"},
    {"select cast(1 as number(39)) from dual", "ORA-01727"},
};

TEST_F(DialectFormsTest, CastToNumberRoundsToTheScale)
{
    expectOracle(kCastToNumber);
}

// "Text Literals": q'c...c' takes any character but a blank as delimiter, [ { ( < closing with
// ] } ) >; the quote inside needs no doubling. An empty literal is null ("Nulls"). Without its
// closing delimiter and quote the literal runs to the end: ORA-01756.
const OracleCase kAlternativeQuoting[] = {
    {"select q'[It's]', q'{a}b}', Q'(x)', q'<y>', q'!z!', q'#O'Neil#' from dual", "It's|a}b|x|y|z|O'Neil"},
    {"select q'ça'bç', length(q'[]'), q'[]' || 'v' from dual", "a'b|NULL|v"},
    {"select id from zepra.amostra where lote = q'[L2]' or lote = q'<L3>' order by id", "3;4"},
    {"select to_char(date q'[2024-02-05]', 'DD/MM/YYYY') from dual", "05/02/2024"},
    {"select q'[It's from dual", "ORA-01756: quoted string not properly terminated"},
    {"select q'[It's]' from dual where 1 = 1 and q'x", "ORA-01756"},
};

TEST_F(DialectFormsTest, AlternativeQuoting)
{
    expectOracle(kAlternativeQuoting);
    // A place inside such a literal is no place: only :id is bound.
    EXPECT_EQ(show(rows(QStringLiteral("select q'[:x it's]' || :id from dual"), {number(QStringLiteral("id"), 1)})),
              QStringLiteral(":x it's1"));
}

TEST_F(DialectFormsTest, AlternativeQuotingHidesParameterPlaces)
{
    const struct {
        const char* sql;
        const char* places;   // names found, in order
    } cases[] = {
        {"select q'[it's :a]', :b from dual", "b"},
        {"select q'<:a>', Q'!:b!', :c from dual", "c"},
        {"select q'{a}b}', :c from dual", "c"},
        {"select q'{a}', :b, '}' from dual", "b"},
        {"select :q, q'[x]' from dual", "q"},
        {"select seq'[a]', :b from dual", "b"},   // no literal: seq is a name
        {"select q'[never closed :a", ""},
    };
    for (const auto& c : cases) {
        QStringList names;
        for (const db::ParamPlace& p : db::findParamPlaces(QString::fromUtf8(c.sql)))
            names << p.name;
        EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), std::string(c.places)) << c.sql;
    }
}

// "ROWNUM Pseudocolumn": ROWNUM numbers the rows as the block finds them, before its ORDER BY
// sorts them; `WHERE ROWNUM <= n ... ORDER BY` sorts the first n rows found, not the whole set.
const OracleCase kRownumBeforeOrderBy[] = {
    {"select id from zepra.amostra where rownum <= 2 order by id desc", "2;1"},
    {"select a.id from zepra.amostra a where a.peso >= 0 and rownum <= 2 order by a.peso", "1;2"},
    {"select rownum, id from zepra.amostra where rownum < 3 order by peso desc", "2|2;1|1"},
    {"select zepra.amostra.id from zepra.amostra where rownum = 1 order by lote", "ORA-03001"},
    {"select a.id from zepra.amostra a, zepra.amostra b where a.id = b.id and rownum <= 2 order by a.id",
     "ORA-03001"},
};

TEST_F(DialectFormsTest, RownumLimitsBeforeTheSort)
{
    expectOracle(kRownumBeforeOrderBy);
}

// "Data Type Comparison Rules", "Blank-Padded and Nonpadded Comparison Semantics": when both
// values are text literals, CHAR values or USER, the shorter is padded with blanks first, so
// 'a ' = 'a' and 'ab' > 'a '; characters compare by their codes, a blank above CHR(1). "Text
// Literals": literals compare as CHAR; "Concatenation Operator": two CHAR values make a CHAR.
// A VARCHAR2 operand (a column, a bind, CHR) compares without padding: 'a ' > 'a'.
const OracleCase kBlankPadded[] = {
    {"select case when 'a' = 'a ' then 1 else 0 end, case when 'a ' > 'a' then 1 else 0 end,"
     " case when 'ab' > 'a ' then 1 else 0 end, case when 'a' <> 'a  ' then 1 else 0 end from dual",
     "1|0|1|0"},
    {"select case when 'a' in ('b', 'a ') then 1 else 0 end, case when 'a ' between 'a' and 'a' then 1 else 0 end,"
     " case when 'a' || ' ' = lower('A') then 1 else 0 end from dual",
     "1|1|1"},
    {"select case when 'a' > 'a' || cast(chr(1) as char(1)) then 1 else 0 end,"
     " case when 'a' > 'a' || chr(1) then 1 else 0 end from dual",
     "1|0"},
    {"select id from zepra.amostra where lote = 'L1' order by id", "1"},
    {"select id from zepra.amostra where lote = 'L1 ' order by id", "2"},
    {"select id from zepra.amostra where sigla = 'AB  ' order by id", "1;2"},
    {"select id from zepra.amostra where sigla = 'CD' and 'x' = 'x ' order by id", "3;4"},
};

TEST_F(DialectFormsTest, TextLiteralsAndCharCompareBlankPadded)
{
    expectOracle(kBlankPadded);
    // A bind is a VARCHAR2: no padding.
    EXPECT_EQ(show(rows(QStringLiteral("select count(*) from dual where :s = 'a '"), {text(QStringLiteral("s"), "a")})),
              QStringLiteral("0"));
}

} // namespace
