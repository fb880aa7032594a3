// Each rewrite pass of the dialect front end, with its table of cases: the Oracle text and the
// SQLite text it becomes, or the Oracle error it is refused with. Tables T and U are typed:
// T.D and U.D are DATEs, T.S a VARCHAR2, T.N and U.ID NUMBERs, T.C a CHAR(1), T.K a CHAR(3) and
// T.L a CHAR(40).
#include "platform/db/DbError.h"
#include "platform/db/sqlite/dialect/OracleRewriter.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include <cctype>
#include <gtest/gtest.h>

using db::ParamType;
using db::sqlite::RewrittenSql;
using db::sqlite::rewriteOracle;

namespace {

const db::sqlite::ServerModel& model()
{
    static db::sqlite::ServerModel m = [] {
        db::sqlite::ServerModel s;
        const auto none = [](db::sqlite::ServerSession&, const std::vector<QVariant>&) { return QVariant(); };
        s.addFunction(QStringLiteral("ZEPRA.PKG_ZEPRA.GET_EMPRESA"), 0, none);
        s.addFunction(QStringLiteral("ZEPRA.PERMISSAO_EMPRESA"), 1, none);
        return s;
    }();
    return m;
}

// Like SQLite's catalogue, names match without regard to case.
std::string declared(RewrittenSql::Origin c)
{
    for (std::string* name : {&c.table, &c.column})
        for (char& ch : *name)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (c.table == "T")
        return c.column == "D" ? "DATE" : c.column == "S" ? "VARCHAR2(10)" : c.column == "N" ? "NUMBER"
             : c.column == "C" ? "CHAR(1)" : c.column == "K" ? "CHAR(3)" : c.column == "L" ? "CHAR(40)" : "";
    if (c.table == "U")
        return c.column == "D" ? "DATE" : c.column == "ID" ? "NUMBER(10)" : "";
    return {};
}

const db::sqlite::BindTypes kBinds = {
    {"d", ParamType::Date}, {"n", ParamType::Float}, {"s", ParamType::String}};

// The SQLite text, or "error: " and the Oracle message.
std::string rewrite(const std::string& sql)
{
    try {
        const RewrittenSql rw = rewriteOracle(sql, model(), kBinds, declared);
        return rw.statements.empty() ? std::string() : rw.statements.front();
    } catch (const db::DbError& e) {
        return "error: " + e.message().toStdString();
    }
}

struct Case {
    const char* oracle;
    const char* sqlite;
};

void expectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(rewrite(c.oracle), c.sqlite) << c.oracle;
}

} // namespace

TEST(DialectPasses, Division)
{
    expectCases({
        {"select 7/2 x from dual", "select ORA_DIV(7, 2) x from dual"},
        {"select n / 2 * 3 x, d + 1/24 y from t", "select ORA_MUL(ORA_QUOT(n, 2), 3) x, ORA_DATE_SECONDS(d + ORA_DIV(1, 24)) y from t"},
        {"select n / (n / 2) x from t", "select ORA_DIV(n, (ORA_QUOT(n, 2))) x from t"},
        // A quotient read by arithmetic or a comparison keeps NUMBER's 38 digits; a plain
        // comparison without one stays as it is, for its index.
        {"select 1/3 + 2/3 x from t where n / 3 * 3 = n and (n + 1) / 2 > 0 and n = :n + 1",
         "select ORA_ADD(ORA_QUOT(1, 3), ORA_QUOT(2, 3)) x from t where ORA_CMP(ORA_MULQ(ORA_QUOT(n, 3), 3), n) = 0"
         " and ORA_CMP(ORA_QUOT((ORA_ADD(n, 1)), 2), 0) > 0 and n = ORA_ADD(:n, 1)"},
    });
}

TEST(DialectPasses, DecimalArithmetic)
{
    expectCases({
        {"select n + 1 x, n - 0.5 y, n * 3 z from t", "select ORA_ADD(n, 1) x, ORA_ADD(n, ORA_NEG(0.5)) y, ORA_MUL(n, 3) z from t"},
        // A chain is one call; parentheses and other operators start a call of their own.
        {"select n + n * 2 * n - 1 x from t", "select ORA_ADD(n, ORA_MUL(n, 2, n), ORA_NEG(1)) x from t"},
        {"select n - (n - 1) x, -n * 2 y, (n + 1) * :n z from t",
         "select ORA_ADD(n, ORA_NEG((ORA_ADD(n, ORA_NEG(1))))) x, ORA_MUL(-n, 2) y, ORA_MUL((ORA_ADD(n, 1)), :n) z from t"},
        {"select n * 2 / 3 * n x from t", "select ORA_MUL(ORA_QUOT(ORA_MUL(n, 2), 3), n) x from t"},
        {"select null + n x, n * null y, s * 2 z from t", "select ORA_ADD(null, n) x, ORA_MUL(n, null) y, ORA_MUL(TO_NUMBER(s), 2) z from t"},
        {"update t set n = n * 1.1 where n + 0.1 = 0.3", "update t set n = ORA_MUL(n, 1.1) where ORA_ADD(n, 0.1) = 0.3"},
        {"select n + 1 || s x from t", "select ORA_CONCAT(ORA_ADD(n, 1) , s) x from t"},
        // A date plus days is SQLite's sum of day counts, brought to its whole second.
        {"select d + 1 x, 1 + d y, d - 1 z, d - d w, :d - 0.5 v, d + 1 - 2 u from t",
         "select ORA_DATE_SECONDS(d + 1) x, ORA_DATE_SECONDS(1 + d) y, ORA_DATE_SECONDS(d - 1) z, ORA_DAYS_BETWEEN(d, d) w,"
         " ORA_DATE_SECONDS(:d - 0.5) v, ORA_DATE_SECONDS(ORA_DATE_SECONDS(d + 1) - 2) u from t"},
        // The days between two dates are counted in whole seconds, then computed as numbers.
        {"select (d - d) * 24 x, d - d + 1 y from t",
         "select ORA_MUL((ORA_DAYS_BETWEEN(d, d)), 24) x, ORA_ADD(ORA_DAYS_BETWEEN(d, d), 1) y from t"},
        // So does an operand of unknown type where Oracle takes a date; elsewhere it is a number.
        {"select q + 1 x, 1 + q y, q - 1 z, 1 - q w, q * 2 v, 1 + 2 + q u from t",
         "select q + 1 x, 1 + q y, q - 1 z, ORA_ADD(1, ORA_NEG(q)) w, ORA_MUL(q, 2) v, ORA_ADD(1, 2) + q u from t"},
    });
}

TEST(DialectPasses, ImplicitConversions)
{
    expectCases({
        // A text beside a date or a number is read as one; dates and numbers meeting text are written.
        {"select 1 x from t where d = '05/02/2024' and n = '12' and s = '05/02/2024'",
         "select 1 x from t where d = TO_DATE('05/02/2024') and n = TO_NUMBER('12') and s = '05/02/2024'"},
        {"select 1 x from t where to_char(d, 'DD/MM/YYYY') = '05/02/2024'",
         "select 1 x from t where to_char(d, 'DD/MM/YYYY') = '05/02/2024'"},
        {"select 1 x from t where d = :s and n in ('1', :s) and d between :s and :d",
         "select 1 x from t where d = TO_DATE(:s) and n in (TO_NUMBER('1'), TO_NUMBER(:s)) and d between TO_DATE(:s) and :d"},
        {"select 1 x from t where upper(d) like '%FEB%' and n like '1%'",
         "select 1 x from t where upper(ORA_DATE_TEXT(d)) like '%FEB%' and TO_CHAR(n) like '1%'"},
        {"select s + 1 x, 'em ' || d y from t", "select ORA_ADD(TO_NUMBER(s), 1) x, ORA_CONCAT('em ' , ORA_DATE_TEXT(d)) y from t"},
        {"select decode(d, '05/02/2024', 'sim', d) x from t",
         "select CASE WHEN (ORA_DATE_TEXT(d)) IS ('05/02/2024') THEN ('sim') ELSE (ORA_DATE_TEXT(d)) END x from t"},
        {"select nvl(d, '01/01/2024') x, nvl(s, n) y, greatest(d, :s) z from t",
         "select nvl(d, TO_DATE('01/01/2024')) x, nvl(s, TO_CHAR(n)) y, greatest(d, TO_DATE(:s)) z from t"},
        {"update t set d = :s, s = d, n = '3' where n = :s",
         "update t set d = TO_DATE(:s), s = ORA_STORED_TEXT(ORA_DATE_TEXT(d), 10, 0, 0, '\"T\".\"S\"'),"
         " n = TO_NUMBER('3') where n = TO_NUMBER(:s)"},
        {"insert into t (d, n) values ('05/02/2024', :s)", "insert into t (d, n) values (TO_DATE('05/02/2024'), TO_NUMBER(:s))"},
        // A DEFAULT literal is fitted when a row takes it; a number for a NUMBER, or an
        // expression, stays as written.
        {"create table x.t2 (c char(3) default 'ab' not null, n number(5, 1) default -1.25, m number default 2,"
         " d date default sysdate, primary key (c))",
         "create table x.t2 (c char(3) default (ORA_STORED_TEXT('ab', 3, 0, 1, '\"X\".\"T2\".\"C\"')) not null,"
         " n number(5, 1) default (ORA_NUMBER_CAST(-1.25, 5, 1)), m number default 2, d date default sysdate, primary key (c))"},
        // A query's columns are of types not known here: each is fitted to its column.
        {"insert into t (d, n) select d, s from t",
         "insert into t (d, n) WITH ora_rows(ora_c1, ora_c2) AS (select d, s from t) SELECT ORA_STORED_DATE(ora_c1),"
         " ORA_STORED_NUMBER(ora_c2) FROM ora_rows"},
        // Through a derived table's columns, and through a WITH query's.
        {"select * from (select d \"Data\" from t) where upper(\"Data\") like '%05%'",
         "select * from (select d \"Data\" from t) where upper(ORA_DATE_TEXT(\"Data\")) like '%05%'"},
        {"with w as (select d from t) select 1 x from w where w.d = '01/01/2024'",
         "with w as (select d from t) select 1 x from w where w.d = TO_DATE('01/01/2024')"},
        // A column of an enclosing query.
        {"select 1 x from t where exists (select 1 from u where u.d = t.s)",
         "select 1 x from t where exists (select 1 from u where u.d = TO_DATE(t.s))"},
        // Unknown types are never guessed: which side converts is not known, so the statement is refused.
        {"select 1 x from v where v.a = '05/02/2024'",
         "error: ORA-03001: unimplemented feature: a comparison over a value of unknown type"},
        // Dates and numbers do not convert into each other.
        {"select 1 x from t where d = 5", "error: ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"select coalesce(n, 'a') x from t", "error: ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"select case when n > 0 then 1 else 'a' end x from t",
         "error: ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
    });
}

TEST(DialectPasses, DateArithmeticTypesTheResult)
{
    const auto types = [](const std::string& sql) {
        const RewrittenSql rw = rewriteOracle(sql, model(), kBinds, declared);
        return std::make_pair(rw.dateColumns, rw.numberColumns);
    };
    using Names = std::set<std::string>;
    const auto [dates, numbers] = types("select d - 1 a, d - d b, d + 1/24 c, :d - d e, trunc(d) f, n g from t");
    EXPECT_EQ(dates, (Names{"A", "C", "F"}));
    EXPECT_EQ(numbers, (Names{"B", "E", "G"}));
    EXPECT_EQ(rewrite("select sysdate + d x from t"), "error: ORA-00975: date + date not allowed");
    EXPECT_EQ(rewrite("select 1 - d x from t"), "error: ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
}

TEST(DialectPasses, DateFunctionsCastsAndTrim)
{
    expectCases({
        {"select trunc(d) a, trunc(d, 'MM') b, round(d) c, trunc(n) e, to_char(d) f, to_char(n) g from t",
         "select ORA_TRUNC_DATE(d) a, ORA_TRUNC_DATE(d, 'MM') b, ORA_ROUND_DATE(d) c, trunc(n) e, ORA_DATE_TEXT(d) f,"
         " to_char(n) g from t"},
        {"select date '2024-02-05' x from dual", "select TO_DATE('2024-02-05', 'YYYY-MM-DD') x from dual"},
        {"select cast(s as date) a, cast(d as varchar2(20)) b, cast(n as varchar2(5)) c, cast(s as number) e,"
         " cast(d as date) f from t",
         "select TO_DATE(s) a, ORA_DATE_TEXT(d) b, TO_CHAR(n) c, TO_NUMBER(s) e, (d) f from t"},
        {"select cast(n as date) x from t", "error: ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"select trim(s) a, trim(leading '0' from s) b, trim(trailing from s) c, trim('x' from s) e from t",
         "select ORA_TRIM(s) a, LTRIM(s, '0') b, RTRIM(s) c, ORA_TRIM(s, 'x') e from t"},
    });
}

TEST(DialectPasses, ExtractAndNumberCasts)
{
    expectCases({
        {"select extract(year from d) a, extract(day from :d) b from t", "select ORA_EXTRACT('YEAR', d) a, ORA_EXTRACT('DAY', :d) b from t"},
        {"select extract(hour from d) a from t", "error: ORA-30076: invalid extract field for extract source"},
        {"select extract(year from s) a from t", "error: ORA-03001: unimplemented feature: EXTRACT from a value that is no DATE"},
        {"select extract(week from d) a from t", "error: ORA-00907: missing right parenthesis"},
        {"select cast(n as integer) a, cast(s as number(5, 2)) b, cast(n as decimal) c, cast(n as number(*)) e from t",
         "select ORA_NUMBER_CAST((n), 38, 0) a, ORA_NUMBER_CAST(TO_NUMBER(s), 5, 2) b, ORA_NUMBER_CAST((n), 38, 0) c,"
         " (n) e from t"},
        {"select cast(n as number(0)) a from t", "error: ORA-01727: numeric precision specifier is out of range (1 to 38)"},
        {"select cast(n as number(5, 200)) a from t", "error: ORA-01728: numeric scale specifier is out of range (-84 to 127)"},
    });
}

TEST(DialectPasses, AlternativeQuoting)
{
    expectCases({
        {"select q'[it's]' a, s from t where s = Q'<x>'", "select 'it''s' a, s from t where s = 'x'"},
        {"select q'!!' a, date q'{2024-02-05}' b from dual",
         "select NULL a, TO_DATE('2024-02-05', 'YYYY-MM-DD') b from dual"},
    });
}

TEST(DialectPasses, GroupedQueries)
{
    expectCases({
        {"select s a, count(*) b from t group by s", "select s a, count(*) b from t group by s"},
        {"select upper(t.s) a, count(*) b from t group by upper(s) order by upper(s)",
         "select upper(t.s) a, count(*) b from t group by upper(s) order by upper(s) ASC NULLS LAST"},
        {"select s a, count(*) b from t", "error: ORA-00937: not a single-group group function"},
        {"select n a from t group by s", "error: ORA-00979: not a GROUP BY expression"},
        {"select s a from t group by s order by n", "error: ORA-00979: not a GROUP BY expression"},
        {"select s a from t where max(n) > 1 group by s", "error: ORA-00934: group function is not allowed here"},
        {"select max(n) a from u, t where exists (select 1 from u where u.id = t.n)",
         "select max(n) a from u, t where exists (select 1 from u where u.id = t.n)"},
    });
}

TEST(DialectPasses, BlankPaddedComparisons)
{
    expectCases({
        {"select 1 x from dual where 'a' = 'a ' and 'b' in ('b ', 'c') and 'a' between 'a' and 'b'",
         "select 1 x from dual where ('a') COLLATE ORA_BLANK_PADDED = 'a ' and ('b') COLLATE ORA_BLANK_PADDED in"
         " ('b ', 'c') and ('a') COLLATE ORA_BLANK_PADDED between 'a' and 'b'"},
        {"select 1 x from dual where 'a' || 'b' = user", "select 1 x from dual where (ORA_CONCAT('a' , 'b')) COLLATE"
         " ORA_BLANK_PADDED = ORA_USER()"},
        // A VARCHAR2 operand (column, bind, RPAD's text) compares without padding.
        {"select 1 x from t where s = 'a ' and :s = 'a' and rpad('a', 2) = 'a'",
         "select 1 x from t where s = 'a ' and :s = 'a' and rpad('a', 2) = 'a'"},
        // Each element of a list on its own (IN is = ANY); SUBSTR has the type of its text.
        {"select 1 x from t where 'b' in ('b', s)",
         "select 1 x from t where (('b') COLLATE ORA_BLANK_PADDED = ('b') OR ('b') = (s))"},
        {"select 1 x from t where 'b' not between s and 'c'",
         "select 1 x from t where NOT (('b') >= (s) AND ('b') COLLATE ORA_BLANK_PADDED <= ('c'))"},
        {"select 1 x from t where substr('a', 1) = 'a'",
         "select 1 x from t where (substr('a', 1)) COLLATE ORA_BLANK_PADDED = 'a'"},
        {"select case 'a' when s then 1 when 'a' then 2 end x from t",
         "select case 'a' when s then 1 when ('a') COLLATE ORA_BLANK_PADDED then 2 end x from t"},
    });
}

// A CHAR column's equality with literals is written over the forms the column can hold, with the
// column bare so that an index on it serves; where those forms are not a few, or another
// comparison is made, the collation compares.
TEST(DialectPasses, CharColumnEqualsLiteralsBare)
{
    expectCases({
        {"select 1 x from t where c = 'S'", "select 1 x from t where c = 'S'"},
        {"select 1 x from t where 'S' = t.c and c = 'N  '", "select 1 x from t where t.c = 'S' and c = 'N'"},
        {"select 1 x from t where k = 'AB'", "select 1 x from t where k IN ('AB', 'AB ')"},
        {"select 1 x from t where k in ('A', 'ABC ')", "select 1 x from t where k IN ('A', 'A ', 'A  ', 'ABC')"},
        {"select 1 x from t where c = 'it''s'", "select 1 x from t where (c) COLLATE ORA_BLANK_PADDED = 'it''s'"},
        {"select 1 x from t where k = 'a''b'", "select 1 x from t where k = 'a''b'"},
        // Too long for the column, blanks alone, too many forms.
        {"select 1 x from t where c = 'SN' or c = ' ' or l = 'X'",
         "select 1 x from t where (c) COLLATE ORA_BLANK_PADDED = 'SN' or (c) COLLATE ORA_BLANK_PADDED = ' ' or"
         " (l) COLLATE ORA_BLANK_PADDED = 'X'"},
        {"select 1 x from t where c <> 'S' and c not in ('S') and c between 'A' and 'S' and c = k and k in ('A', c)",
         "select 1 x from t where (c) COLLATE ORA_BLANK_PADDED <> 'S' and (c) COLLATE ORA_BLANK_PADDED not in ('S')"
         " and (c) COLLATE ORA_BLANK_PADDED between 'A' and 'S' and (c) COLLATE ORA_BLANK_PADDED = k and (k) COLLATE"
         " ORA_BLANK_PADDED in ('A', c)"},
    });
}

TEST(DialectPasses, RownumAndSequences)
{
    expectCases({
        {"select s from (select s from t order by s) where rownum <= 10",
         "select s from (select s from t order by s ASC NULLS LAST) where 1=1 LIMIT 10"},
        {"select s from t where n > 1 and rownum < :n", "select s from t where n > 1 and 1=1 LIMIT ORA_ROWNUM_LIMIT(:n, 1)"},
        {"select s from t where rownum <= 2.5", "select s from t where 1=1 LIMIT 2"},
        {"select s from t where rownum < -3", "select s from t where 1=1 LIMIT 0"},
        {"select s from t where rownum > 0", "select s from t where 1=1 LIMIT -1"},
        {"select s from t where rownum > 3", "select s from t where 1=1 LIMIT 0"},
        // Analytic functions, aggregates, DISTINCT and set operators see only the rows numbered.
        {"select count(*) over () x from t where rownum <= 2",
         "select count(*) over () x from (SELECT * FROM t where 1=1 LIMIT 2 OFFSET 0) t"},
        {"select n, count(*) x from t where rownum <= 2 group by n having count(*) > 1",
         "select n, count(*) x from (SELECT * FROM t where 1=1 LIMIT 2 OFFSET 0) t group by n having count(*) > 1"},
        {"select rownum r, s from t where 1 >= rownum", "select row_number() OVER () r, s from t where 1=1 LIMIT 1"},
        // A block that sorts takes its first n rows, then sorts them.
        {"select s from t where rownum <= 3 order by s",
         "select s from (SELECT * FROM t where 1=1 LIMIT 3 OFFSET 0) t order by s ASC NULLS LAST"},
        {"select a.s from t a where a.n > 0 and rownum <= :n order by a.n",
         "select a.s from (SELECT * FROM t a where a.n > 0 and 1=1 LIMIT ORA_ROWNUM_LIMIT(:n, 0) OFFSET 0) a order by"
         " a.n ASC NULLS LAST"},
        {"select t.s from t, u where rownum <= 3 order by t.s",
         "error: ORA-03001: unimplemented feature: ROWNUM in this position"},
        {"select s from t where rownum <> 3", "error: ORA-03001: unimplemented feature: ROWNUM in this position"},
        {"select s from t where rownum <= n", "error: ORA-03001: unimplemented feature: ROWNUM in this position"},
        {"select zepra.seq_amostra.nextval x from dual", "select ORA_NEXTVAL('ZEPRA.SEQ_AMOSTRA') x from dual"},
        {"insert into t (n) values (seq.NextVal)", "insert into t (n) values (ORA_NEXTVAL('SEQ'))"},
        {"select 1 x from t where n = seq.currval", "error: ORA-02287: sequence number not allowed here"},
    });
}

// COALESCE, NVL2 and DECODE as the forms SQLite evaluates lazily; where a type is not known the
// function stays, converting as the statement runs.
TEST(DialectPasses, ShortCircuits)
{
    expectCases({
        {"select coalesce(n, 1, 2) x from t", "select IFNULL(n, IFNULL(1, 2)) x from t"},
        {"select nvl2(s, n, 0) x from t", "select CASE WHEN (s) IS NOT NULL THEN (n) ELSE (0) END x from t"},
        {"select nvl2(s, n, z) x from t", "select nvl2(s, n, z) x from t"},
        {"select decode(n, 1, 'a', 2, 'b', s) x from t",
         "select CASE WHEN (n) IS (1) THEN ('a') WHEN (n) IS (2) THEN ('b') ELSE (s) END x from t"},
        {"select decode(s, 1, 'a') x from t", "select CASE WHEN (TO_NUMBER(s)) IS (1) THEN ('a') END x from t"},
        {"select decode(n, z, 'a') x from t", "select decode(n, z, 'a') x from t"},
    });
}

// COUNT(DISTINCT v) over a partition by dense ranks; other windows of a DISTINCT aggregate refused.
TEST(DialectPasses, DistinctWindowCounts)
{
    expectCases({
        {"select count(distinct s) over (partition by n) x from t",
         "select (DENSE_RANK() OVER (partition by n ORDER BY s) + DENSE_RANK() OVER (partition by n ORDER BY s DESC)"
         " - 1 - (COUNT(*) OVER (partition by n) > COUNT(s) OVER (partition by n))) x from t"},
        {"select count(distinct s) over () x from t",
         "select (DENSE_RANK() OVER (ORDER BY s) + DENSE_RANK() OVER (ORDER BY s DESC) - 1 - (COUNT(*) OVER ()"
         " > COUNT(s) OVER ())) x from t"},
        {"select count(distinct s) over (order by n) x from t", "error: ORA-30487: ORDER BY not allowed here"},
        {"select sum(distinct n) over (partition by s) x from t",
         "error: ORA-03001: unimplemented feature: SUM(DISTINCT) over a window"},
    });
}

TEST(DialectPasses, OuterJoinsWithLikeBetweenAndTheirRefusals)
{
    expectCases({
        {"select 1 x from t, u where u.id(+) = t.n and u.d(+) between :d and :d + 1",
         "select 1 x from t LEFT JOIN u ON u.id = t.n AND u.d between :d and ORA_DATE_SECONDS(:d + 1) where 1=1 and 1=1"},
        {"select 1 x from t, t w where w.s(+) like 'A%' and w.n(+) = t.n",
         "select 1 x from t LEFT JOIN t w ON w.s like 'A%' AND w.n = t.n where 1=1 and 1=1"},
        {"select 1 x from t, u where u.id(+) in (1, 2)",
         "error: ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
        {"select 1 x from t, u where u.id(+) = t.n or t.n = 1",
         "error: ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
        {"select 1 x from t, u where u.id(+) = t.n(+)",
         "error: ORA-01468: a predicate may reference only one outer-joined table"},
        {"select 1 x from t, u where u.id(+) = t.n and t.n(+) = u.id",
         "error: ORA-01416: two tables cannot be outer-joined to each other"},
        {"select u.id(+) x from t, u", "error: ORA-30563: outer join operator (+) is not allowed here"},
        // ANSI joins, also in parentheses, pass as written.
        {"select 1 x from (t join u on u.id = t.n) left join u v on v.id = t.n",
         "select 1 x from (t join u on u.id = t.n) left join u v on v.id = t.n"},
    });
}

// What Oracle rejects is rejected with its error, and what this engine does not run is refused
// by name; nothing reaches SQLite half-rewritten.
TEST(DialectPasses, RefusalsOfSqliteFormsAndUnknownConstructs)
{
    expectCases({
        {"select 1", "error: ORA-00923: FROM keyword not found where expected"},
        {"select 1 x from dual limit 1", "error: ORA-00933: SQL command not properly ended"},
        {"select d.dummy from dual as d", "error: ORA-00933: SQL command not properly ended"},
        {"select 7 % 2 x from dual", "error: ORA-00911: invalid character"},
        {"select \"s\" from t", "error: ORA-00904: \"s\": invalid identifier"},
        {"select * from (select s \"Texto\" from t) where \"TEXTO\" = 'a'", "error: ORA-00904: \"TEXTO\": invalid identifier"},
        {"select * from \"t\"", "error: ORA-00942: table or view does not exist"},
        {"select ifnull(s, 'a') x from t", "error: ORA-00904: \"IFNULL\": invalid identifier"},
        {"select soundex(s) x from t", "error: ORA-03001: unimplemented feature: SOUNDEX"},
        {"select s from t connect by prior n = n", "error: ORA-03001: unimplemented feature: CONNECT BY"},
        {"select s from t for update", "error: ORA-03001: unimplemented feature: FOR UPDATE"},
        {"select s from t where", "error: ORA-00936: missing expression"},
        {"select substr(s, 1 x from t", "error: ORA-00907: missing right parenthesis"},
        {"select s = 'a' from t", "error: ORA-00923: FROM keyword not found where expected"},
        {"select s from t a where a.n is 3", "error: ORA-00905: missing keyword"},
        {"select s from t except select s from t", "error: ORA-00933: SQL command not properly ended"},
        {"with recursive c as (select 1 x from dual) select x from c", "error: ORA-00933: SQL command not properly ended"},
        {"select nvl(s) x from t", "error: ORA-00938: not enough arguments for function"},
        {"vacuum", "error: ORA-00900: invalid SQL statement"},
        {"attach database 'x' as y", "error: ORA-00900: invalid SQL statement"},
        {"select timestamp '2024-01-01 00:00:00' x from dual",
         "error: ORA-03001: unimplemented feature: TIMESTAMP literal"},
    });
}

// Broken statements of every shape end in an Oracle error, never in a crash or a text for SQLite.
TEST(DialectPasses, BrokenStatementsAreRefusedWithAnOracleError)
{
    const char* const broken[] = {
        "select (",        "select a.",           "select * from (",     "select case when",   "select x(+) from t",
        "select 1 from dual;;", "select * from t where a in",  "select * from t where a between 1",
        "select t. from t", "select count(*) over ( from t", "select cast(1 as) from dual", "select trim(leading) from t",
        "insert into",     "insert into t values", "update t set",      "update t set a =",   "delete from",
        "select * from t, where a = 1", "select * from t join u", "select a from t group by", "with w as select",
        "select distinct from t", "select 1 x from t order by", "select :", "select ) from t", "select 'a' 'b' from t",
        "select \"\" from t", "create", "drop table", "select * from t natural",
    };
    for (const char* sql : broken) {
        const std::string out = rewrite(sql);
        EXPECT_EQ(out.rfind("error: ORA-", 0), 0u) << sql << " -> " << out;
    }
}

TEST(DialectPasses, WholePartitionWindowsSortedAsTheOrderBy)
{
    expectCases({
        // One sort for the partitions and the ORDER BY: the window takes the rest of the ORDER BY
        // as its later passes write it, over the whole partition; nulls of the key last by (k IS NULL).
        {"select s, sum(n) over (partition by s) a, count(1) over (partition by s) b from t order by s, n desc",
         "select s, sum(n) over (PARTITION BY (s IS NULL), s ORDER BY n desc NULLS FIRST ROWS BETWEEN UNBOUNDED "
         "PRECEDING AND UNBOUNDED FOLLOWING) a, count(1) over (PARTITION BY (s IS NULL), s ORDER BY n desc NULLS FIRST "
         "ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) b from t order by (s IS NULL), s, n desc NULLS FIRST"},
        {"select x.s, max(x.n) over (partition by x.s) m from t x order by x.s asc",
         "select x.s, max(x.n) over (PARTITION BY (x.s IS NULL), x.s) m from t x order by (x.s IS NULL), x.s"},
        // Left to two sorts: a window of its own order, other partitions, another function, a key
        // sorted descending or with its nulls placed, an ORDER BY term that is an alias.
        {"select s, sum(n) over (partition by s order by n) a from t order by s, n",
         "select s, sum(n) over (partition by s order by n ASC NULLS LAST) a from t order by s ASC NULLS LAST, n ASC NULLS LAST"},
        {"select s, sum(n) over (partition by s) a, sum(n) over (partition by n) b from t order by s",
         "select s, sum(n) over (partition by s) a, sum(n) over (partition by n) b from t order by s ASC NULLS LAST"},
        {"select s, rank() over (partition by s order by n) a from t order by s",
         "select s, rank() over (partition by s order by n ASC NULLS LAST) a from t order by s ASC NULLS LAST"},
        {"select s, sum(n) over (partition by s) a from t order by s desc",
         "select s, sum(n) over (partition by s) a from t order by s desc NULLS FIRST"},
        {"select s, sum(n) over (partition by s) a from t order by s nulls first",
         "select s, sum(n) over (partition by s) a from t order by s nulls first"},
        {"select s, sum(n) over (partition by s) a from t order by s, a",
         "select s, sum(n) over (partition by s) a from t order by s ASC NULLS LAST, a ASC NULLS LAST"},
        {"select t.n s, sum(n) over (partition by s) a from t order by s, n",
         "select t.n s, sum(n) over (partition by s) a from t order by s ASC NULLS LAST, n ASC NULLS LAST"},
    });
}

TEST(DialectPasses, CorrelatedSubqueriesRunOncePerOuterValues)
{
    expectCases({
        // Keyed by the outer columns as written, each once; numbered by the subquery's first token.
        {"select (select max(u.d) from u where u.id = t.n and u.id <> t.n + 1) m from t",
         "select (CASE WHEN ORA_SUBQUERY_HAS(1, t.n) THEN ORA_SUBQUERY_GET(1, t.n) ELSE ORA_SUBQUERY_PUT(1, t.n, "
         "(select max(u.d) from u where u.id = t.n and u.id <> ORA_ADD(t.n, 1))) END) m from t"},
        // A nested subquery has a guard of its own, keyed by what it reads of the one around it.
        {"select s from t where n = (select max(u.id) from u where u.d = (select max(x.d) from u x where x.id = u.id)"
         " and u.id = t.n)",
         "select s from t where n = (CASE WHEN ORA_SUBQUERY_HAS(7, t.n) THEN ORA_SUBQUERY_GET(7, t.n) ELSE "
         "ORA_SUBQUERY_PUT(7, t.n, (select max(u.id) from u where u.d = (CASE WHEN ORA_SUBQUERY_HAS(22, u.id) THEN "
         "ORA_SUBQUERY_GET(22, u.id) ELSE ORA_SUBQUERY_PUT(22, u.id, (select max(x.d) from u x where x.id = u.id)) "
         "END) and u.id = t.n)) END)"},
        // Left as they are: uncorrelated, or reading what changes by itself or more than the outer column.
        {"select (select max(u.d) from u) m from t", "select (select max(u.d) from u) m from t"},
        {"select (select u.d from u where u.id = t.n and rownum <= 1) m from t",
         "select (SELECT ORA_SCALAR(ora_v) FROM (select u.d AS ora_v from u where u.id = t.n and 1=1 LIMIT 1) LIMIT 1) m"
         " from t"},
        {"select (select max(u.d) from u where u.id = t.n and zepra.permissao_empresa(u.id) = 1) m from t",
         "select (select max(u.d) from u where u.id = t.n and ZEPRA__PERMISSAO_EMPRESA(u.id) = 1) m from t"},
        {"select (select max(u.d) from u where u.rowid = t.rowid) m from t",
         "select (select max(u.d) from u where u.rowid = t.rowid) m from t"},
        {"select (select max(t.n) from u where u.id = 1) m from t",
         "select (select max(t.n) from u where u.id = 1) m from t"},
        {"update t set n = (select max(u.id) from u where u.d = t.d)",
         "update t set n = (select max(u.id) from u where u.d = t.d)"},
    });
}
