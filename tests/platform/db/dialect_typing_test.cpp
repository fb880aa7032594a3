// Every value typed from the schema, and CHAR compared per comparison, over a small fixture:
// t(id NUMBER(4), txt VARCHAR2(20), n NUMBER(10,3), d DATE), w(id NUMBER(4), c CHAR(3),
// v VARCHAR2(10), big NUMBER(18)) and the view v_t over t, in the plant's formats (DD/MM/YYYY,
// decimal comma). Oracle's answers follow the SQL Language Reference: "Implicit Data Conversion"
// (text beside a date or number is read as one, whatever the column comes through: view, inline
// view, *), "Blank-Padded and Nonpadded Comparison Semantics" (padded only when both sides are
// CHAR or text literals; a text bind is a VARCHAR2), "The UNION [ALL], INTERSECT, MINUS
// Operators" (CHAR beside VARCHAR2 gives VARCHAR2; ORA-01790 across type groups), "Datatypes"
// (CHARACTER is CHAR), the function pages (SUBSTR, UPPER: "the same data type as char"; RTRIM,
// LTRIM, RPAD, REPLACE of a CHAR and NVL of character data return VARCHAR2; DECODE compares
// nonpadded), "IN Condition" (IN is = ANY), "Simple CASE" and "NULLIF" (each comparison on its own).
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class DialectTypingTest : public OracleCaseTest {
protected:
    void SetUp() override
    {
        OracleCaseTest::SetUp();
        exec(QStringLiteral("create table zepra.t (id number(4), txt varchar2(20), n number(10,3), d date)"));
        exec(QStringLiteral("create table zepra.w (id number(4), c char(3), v varchar2(10), big number(18))"));
        exec(QStringLiteral("insert into zepra.t values (1, 'um', 10.1, date '2024-02-05')"));
        exec(QStringLiteral("insert into zepra.t values (2, 'dois', 2.5, date '2024-02-06')"));
        exec(QStringLiteral("insert into zepra.w values (1, 'ab', 'ab', 1234567890123456)"));
        exec(QStringLiteral("insert into zepra.w values (2, 'x', 'x ', null)"));
        exec(QStringLiteral("create view zepra.v_t as select * from zepra.t"));
        exec(QStringLiteral("create view zepra.v_w as select id, c, upper(c) uc, nvl(c, 'z') nc, 'ab' lit from zepra.w"));
        exec(QStringLiteral("begin zepra.set_nls_parameters; end;"));
    }

    QString withP(const char* sql, const char* p)
    {
        std::vector<Row> result;
        const QString error = errorOf([&] {
            result = rows(QString::fromUtf8(sql), {text(QStringLiteral("p"), QString::fromUtf8(p))});
        });
        return error.isEmpty() ? show(result) : error;
    }
};

const OracleCase kColumnsTypedFromTheSchema[] = {
    {"select id from zepra.v_t where d = '05/02/2024'", "1"},
    {"select id from zepra.v_t where n = '10,1'", "1"},
    {"select id from (select * from zepra.t) where n = '10,1'", "1"},
    {"select id from (select * from zepra.v_t) where d = '06/02/2024'", "2"},
    {"select id from (select t.* from zepra.t t) where n = '2,5'", "2"},
    {"with x as (select * from zepra.t) select id from x where n = '10,1'", "1"},
    {"select id from zepra.t where d = (select max(d) from zepra.v_t)", "2"},
    {"select id from zepra.t where id in (select id from zepra.v_t where d = '05/02/2024')", "1"},
    // IN and ANY over a subquery convert the text side, as any comparison does.
    {"select id from zepra.t where n in (select '10,1' from dual)", "1"},
    {"select id from zepra.t where '2,5' in (select n from zepra.t) order by id", "1;2"},
    {"select id from zepra.t where d in (select txt from zepra.t)", "ORA-01858"},
    {"select id from zepra.t where d in (select n from zepra.t)", "ORA-00932"},
    // The view's CHAR column stays CHAR; what NVL and UPPER make of it is what their pages say.
    {"select id from zepra.v_w where c = 'ab'", "1"},
    {"select id from zepra.v_w where uc = 'AB'", "1"},
    {"select count(*) from zepra.v_w where nc = 'ab'", "0"},
    {"select id from zepra.v_w where lit = 'ab  ' order by id", "1;2"},
};

TEST_F(DialectTypingTest, ColumnsAreTypedThroughViewsStarsAndSubqueries)
{
    expectOracle(kColumnsTypedFromTheSchema);
}

const OracleCase kCharAsOracleTypesIt[] = {
    {"select id from zepra.w where (select c from zepra.w where id = 1) = 'ab' and id = 1", "1"},
    {"select count(*) from dual where 'ab' in (select c from zepra.w)", "1"},
    {"select count(*) from (select c x from zepra.w union all select c from zepra.w) where x = 'ab'", "2"},
    {"select count(*) from (select c x from zepra.w union all select v from zepra.w) where x = 'ab'", "1"},
    {"select count(*) from (select c x from zepra.w union all select 'ab' from dual) where x = 'ab'", "1"},
    {"select id from zepra.t union select d from zepra.t", "ORA-01790"},
    {"select n from zepra.t union all select txt from zepra.t", "ORA-01790"},
    {"select id from zepra.t union all select null from dual order by 1", "1;2;NULL"},
    {"select count(*) from zepra.w where substr(c, 1, 3) = 'ab'", "1"},
    {"select count(*) from zepra.w where upper(c) = 'AB'", "1"},
    {"select count(*) from zepra.w where rpad(c, 4) = 'ab'", "0"},
    {"select count(*) from zepra.w where replace(c, 'a', 'z') = 'zb'", "0"},
    {"select count(*) from zepra.w where ltrim(c) = 'ab'", "0"},
    {"select count(*) from zepra.w where nvl(c, 'q') = 'ab'", "0"},
    {"select decode(c, 'ab', 1, 0) from zepra.w where id = 1", "0"},
    {"select case c when 'ab' then 1 else 0 end from zepra.w where id = 1", "1"},
    {"select nvl(nullif(c, 'ab'), 'nulo') from zepra.w where id = 1", "nulo"},
    {"select count(*) from zepra.w where c = any ('ab', 'zz')", "1"},
};

TEST_F(DialectTypingTest, CharIsTypedAsOracleTypesIt)
{
    expectOracle(kCharAsOracleTypesIt);
}

TEST_F(DialectTypingTest, CharacterIsCharsSynonym)
{
    exec(QStringLiteral("create table zepra.k (c character(3))"));
    exec(QStringLiteral("insert into zepra.k values ('ab')"));
    const OracleCase cases[] = {
        {"select count(*) from zepra.k where c = 'ab'", "1"},
        {"select length(c) from zepra.k", "3"},
    };
    expectOracle(cases);
}

// A text bind is a VARCHAR2: each element of a list, each bound of BETWEEN and each WHEN value is
// compared on its own, padded only beside a CHAR.
TEST_F(DialectTypingTest, EachComparisonJudgesItsOwnOperands)
{
    const struct {
        const char* sql;
        const char* p;
        const char* expected;
    } cases[] = {
        {"select id from zepra.w where c in ('ab', :p)", "zz", "1"},
        {"select id from zepra.w where c in ('zz', :p)", "ab", ""},
        {"select id from zepra.w where c in ('zz', :p)", "ab ", "1"},
        {"select id from zepra.w where c not in ('ab', :p) order by id", "zz", "2"},
        {"select id from zepra.w where c = any ('ab', :p)", "zz", "1"},
        {"select count(*) from zepra.w where c <> all ('ab', :p)", "x  ", "0"},
        {"select id from zepra.w where c between :p and 'ab'", "aa", "1"},
        {"select id from zepra.w where c between 'ab' and :p", "ab", ""},
        {"select id from zepra.w where c not between :p and 'ab' order by id", "aa", "2"},
        {"select case c when :p then 1 when 'ab' then 2 else 0 end from zepra.w where id = 1", "ab", "2"},
        {"select case c when :p then 1 else 0 end from zepra.w where id = 1", "ab ", "1"},
        {"select nvl(nullif(c, :p), 'nulo') from zepra.w where id = 1", "ab", "ab "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withP(c.sql, c.p).toStdString(), std::string(c.expected)) << c.sql << " with :p = '" << c.p << "'";
}

} // namespace
