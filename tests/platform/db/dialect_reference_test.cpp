// Oracle statements run through the embedded driver over a small fixture, with the answers the
// plant's Oracle server gives, refusals included. The answers follow Oracle's SQL Language
// Reference: "Arithmetic Operators" and "Datetime/Interval Arithmetic" (exact division, a date
// minus a date is a number of days, date + date is ORA-00975), "Implicit Data Conversion" (text
// beside a date or number is read as one; a date where text is wanted is written in
// NLS_DATE_FORMAT), "Nulls" (an empty text is null), "ROUND and TRUNC Date Functions" (units;
// MONTH rounds up on the 16th day, YEAR on July 1st), "DECODE" (expr and search values in the
// first search value's type), "MOD" (n2 when n1 is 0; the sign of n2), "ADD_MONTHS" (last day
// to last day), "MONTHS_BETWEEN" (whole months between last days), "Number Format Models" (a
// leading blank stands for the sign of a positive number), "Outer Joins" (no (+) in an operand
// of OR or IN), "ROWNUM Pseudocolumn" and "CASE Expressions" (results of one type family).
#include "SqliteTestSupport.h"

using namespace sqlite_test;

namespace {

class DialectReferenceTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        exec(QStringLiteral("create table zepra.amostra (id number(4) not null, lote varchar2(10), peso number(10,3),"
                            " coleta date, criada date)"));
        const struct {
            int id;
            const char* lote;
            double peso;
            QDateTime coleta;
            QDateTime criada;
        } rows[] = {
            {1, "L1", 2.5, QDateTime(QDate(2024, 2, 5), QTime(0, 0)), QDateTime(QDate(1965, 3, 15), QTime(13, 0))},
            {2, "L1", 10, QDateTime(QDate(2024, 2, 5), QTime(23, 59, 59)), QDateTime(QDate(2024, 1, 31), QTime(8, 30))},
            {3, nullptr, -1, QDateTime(QDate(2024, 2, 6), QTime(0, 0)), QDateTime(QDate(2024, 2, 29), QTime(12, 0))},
            {4, "l2", 0, QDateTime(), QDateTime(QDate(2023, 12, 31), QTime(18, 0))},
        };
        for (const auto& r : rows)
            exec(QStringLiteral("insert into zepra.amostra values (:id, :lote, :peso, :coleta, :criada)"),
                 {number(QStringLiteral("id"), r.id), text(QStringLiteral("lote"), QString::fromUtf8(r.lote)),
                  number(QStringLiteral("peso"), r.peso), date(QStringLiteral("coleta"), r.coleta),
                  date(QStringLiteral("criada"), r.criada)});
    }

public:
    // The rows joined by ';' and values by '|', or the error.
    QString answer(const char* sql, const std::vector<BindValue>& binds = {})
    {
        std::vector<Row> result;
        const QString error = errorOf([&] { result = rows(QString::fromUtf8(sql), binds); });
        return error.isEmpty() ? show(result) : error;
    }
};

struct Case {
    const char* sql;
    const char* answer;
};

void expectAnswers(DialectReferenceTest& t, const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(t.answer(c.sql).toStdString(), std::string(c.answer)) << c.sql;
}

// The same, an expected "ORA-nnnnn..." matching the start of the error.
void expectOracleAnswers(DialectReferenceTest& t, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const std::string got = t.answer(c.sql).toStdString();
        const std::string expected(c.answer);
        if (expected.rfind("ORA-", 0) == 0)
            EXPECT_EQ(got.substr(0, expected.size()), expected) << c.sql << "\n  gave: " << got;
        else
            EXPECT_EQ(got, expected) << c.sql;
    }
}

} // namespace

TEST_F(DialectReferenceTest, ArithmeticDividesExactly)
{
    expectAnswers(*this, {
        {"select 7/2, 1/4 + 1, mod(7, 3), mod(-7, 3), mod(7, 0) from dual", "3.5|1.25|1|-1|7"},
        {"select 1/0 from dual", "ORA-01476: divisor is equal to zero"},
        {"select id from zepra.amostra where peso / 2 > 1 order by id", "1;2"},
        {"select count(*) from zepra.amostra where 1 / peso > 0", "ORA-01476: divisor is equal to zero"},
    });
}

TEST_F(DialectReferenceTest, DateArithmeticCountsDays)
{
    expectAnswers(*this, {
        {"select to_char(coleta + 1/24, 'DD/MM/YYYY HH24:MI') from zepra.amostra where id = 1", "05/02/2024 01:00"},
        {"select coleta - criada from zepra.amostra where id = 3", "-23.5"},
        {"select to_date('01/03/2024', 'DD/MM/YYYY') - to_date('28/02/2024', 'DD/MM/YYYY') from dual", "2"},
        {"select coleta - 1 from zepra.amostra where id = 1", "2024-02-04 00:00:00"},
        {"select id from zepra.amostra where coleta - criada > 30 order by id", "1"},
        {"select sysdate + sysdate from dual", "ORA-00975: date + date not allowed"},
        {"select 1 - coleta from zepra.amostra", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"select to_char(trunc(criada), 'DD/MM/YYYY HH24:MI'), to_char(trunc(criada, 'MM'), 'DD/MM/YYYY'),"
         " to_char(trunc(criada, 'YYYY'), 'DD/MM/YYYY') from zepra.amostra where id = 1",
         "15/03/1965 00:00|01/03/1965|01/01/1965"},
        {"select to_char(round(criada), 'DD/MM/YYYY'), to_char(round(criada, 'MM'), 'DD/MM/YYYY'),"
         " to_char(round(criada, 'YYYY'), 'DD/MM/YYYY') from zepra.amostra where id = 1",
         "16/03/1965|01/03/1965|01/01/1965"},
        {"select to_char(add_months(to_date('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY'),"
         " to_char(last_day(to_date('10/02/2023', 'DD/MM/YYYY')), 'DD/MM/YYYY'),"
         " months_between(to_date('31/03/2024', 'DD/MM/YYYY'), to_date('29/02/2024', 'DD/MM/YYYY')) from dual",
         "29/02/2024|28/02/2023|1"},
    });
}

// "Datetime/Interval Arithmetic": a DATE plus or minus a number is a DATE, and a DATE holds whole
// seconds ("DATE Data Type"): 10:00 + 1/24 is 11:00 exactly, equal to 11:00 and not after it, in a
// query, in a stored value, and where several fractions add up. A sum past the years a DATE holds
// is ORA-01841 ("Datetime Format Models", year between -4713 and +9999).
TEST_F(DialectReferenceTest, DateArithmeticLandsOnWholeSeconds)
{
    expectAnswers(*this, {
        {"select count(*) from zepra.amostra where id = 2 and criada + 1/24 = to_date('31/01/2024 09:30', 'DD/MM/YYYY HH24:MI')",
         "1"},
        {"select count(*) from zepra.amostra where id = 2 and criada + 1/24 > to_date('31/01/2024 09:30', 'DD/MM/YYYY HH24:MI')",
         "0"},
        {"select count(*) from zepra.amostra where id = 2 and criada - 1/24 - 1/1440 = to_date('31/01/2024 07:29', 'DD/MM/YYYY HH24:MI')",
         "1"},
        // 8/24 (0.33...3, short of 8 hours) is 08:00, as the usual trunc(d) + 8/24 gives; 1/3 of a
        // day three times is one day; 1/86400 is one second.
        {"select to_char(coleta + 8/24, 'HH24:MI:SS'), to_char(coleta + 1/86400, 'HH24:MI:SS') from zepra.amostra where id = 1",
         "08:00:00|00:00:01"},
        {"select count(*) from zepra.amostra where id = 1 and coleta + 1/3 + 1/3 + 1/3 = coleta + 1", "1"},
        {"select to_date('31/12/9999', 'DD/MM/YYYY') + 1 from dual", "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
    });
    exec(QStringLiteral("update zepra.amostra set criada = criada + 1/24 where id = 2"));
    exec(QStringLiteral("insert into zepra.amostra (id, coleta) select 5, coleta + 7/24 from zepra.amostra where id = 1"));
    expectAnswers(*this, {
        {"select id from zepra.amostra where criada = to_date('31/01/2024 09:30', 'DD/MM/YYYY HH24:MI')", "2"},
        {"select id from zepra.amostra where coleta = to_date('05/02/2024 07:00', 'DD/MM/YYYY HH24:MI')", "5"},
    });
}

// Stored values take their column's rules on every path ("Data Types", "Implicit Data
// Conversion"): INSERT ... SELECT into a NUMBER reads a text with the session's decimal
// character, so MAX compares numbers; a whole number written with a point is stored as the
// number it is, every digit kept; a text that is no number is ORA-01722.
TEST_F(DialectReferenceTest, StoredNumbersAreNumbersOnEveryPath)
{
    exec(QStringLiteral("create table zepra.medida (x number, big number(18))"));
    exec(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
    exec(QStringLiteral("insert into zepra.medida (x) select '10,5' from dual"));
    exec(QStringLiteral("insert into zepra.medida (x) select '9,75' from dual"));
    exec(QStringLiteral("insert into zepra.medida (x, big) values (1234567890123456.0, 1234567890123456.0)"));
    exec(QStringLiteral("insert into zepra.medida (x, big) values (:x, :x)"),
         {number(QStringLiteral("x"), 1234567890123457.0)});
    expectAnswers(*this, {
        {"select max(x), min(x) from zepra.medida where big is null", "10.5|9.75"},
        {"select to_char(x), to_char(big), x - 1234567890123450, to_char(big, 'FM9999999999999999999') from zepra.medida"
         " where big is not null order by x",
         "1234567890123456|1234567890123456|6|1234567890123456;1234567890123457|1234567890123457|7|1234567890123457"},
        {"select to_char(x) from zepra.medida where big = 1234567890123456", "1234567890123456"},
    });
    EXPECT_TRUE(errorOf([&] { exec(QStringLiteral("insert into zepra.medida (x) select 'dez' from dual")); })
                    .startsWith(QLatin1String("ORA-01722")));
}

// "CREATE TABLE", DEFAULT: the value a row takes for a column it does not name is stored as any
// value is, blank-padded to a CHAR's length and rounded to a NUMBER's scale; a text for a NUMBER
// or a DATE is read by the session's formats when the row is inserted.
TEST_F(DialectReferenceTest, ColumnDefaultsAreFittedToTheirColumns)
{
    exec(QStringLiteral("create table zepra.padrao (id number(4), c char(3) default 'ab' not null,"
                        " n number(5, 1) default 1.26, m number(5) default -7.5, x number default '2,5',"
                        " d date default '05/02/2024', v varchar2(5) default 'ab')"));
    exec(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
    exec(QStringLiteral("insert into zepra.padrao (id) values (1)"));
    expectAnswers(*this, {
        {"select '[' || c || ']', length(c), n, m, x, to_char(d, 'YYYY-MM-DD'), '[' || v || ']' from zepra.padrao",
         "[ab ]|3|1.3|-8|2.5|2024-02-05|[ab]"},
    });
    EXPECT_EQ(show(rows(QStringLiteral("select id from zepra.padrao where c = :p"),
                        {text(QStringLiteral("p"), QStringLiteral("ab "))})),
              QStringLiteral("1"));
}

TEST_F(DialectReferenceTest, ImplicitConversionsFollowTheSessionsFormats)
{
    expectAnswers(*this, {
        {"select id from zepra.amostra where to_char(coleta, 'DD/MM/YYYY') = '05/02/2024' order by id", "1;2"},
        {"select id from zepra.amostra where upper(coleta) like '%FEB%' order by id", "1;2;3"},
        {"select id from zepra.amostra where id = '2'", "2"},
        {"select id from zepra.amostra where lote = 12", "ORA-01722: invalid number"},
        {"select id from zepra.amostra where coleta in ('05-FEB-24', '06-FEB-24') order by id", "1;3"},
        {"select decode(coleta, '05-FEB-24', 'sim', 'nao') from zepra.amostra order by id", "sim;sim;nao;nao"},
        {"select nvl(coleta, '01-JAN-24') from zepra.amostra where id = 4", "2024-01-01 00:00:00"},
        {"select 'x' || 1.5 || coleta from zepra.amostra where id = 1", "x1.505-FEB-24"},
        {"select cast('05-FEB-24' as date), cast(coleta as varchar2(20)) from zepra.amostra where id = 1",
         "2024-02-05 00:00:00|05-FEB-24"},
        {"select id from zepra.amostra where peso > '2' order by id", "1;2"},
        {"select length(coleta), coleta + '1' from zepra.amostra where id = 1", "9|2024-02-06 00:00:00"},
        {"select id from zepra.amostra where coleta = 5", "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"select greatest(2, 10, 3), least('b', 'a'), greatest(coleta, criada) from zepra.amostra where id = 2",
         "10|a|2024-02-05 23:59:59"},
    });
    // A text bound where a DATE column is compared is read in the session's format.
    EXPECT_EQ(show(rows(QStringLiteral("select id from zepra.amostra where coleta = :d"),
                        {text(QStringLiteral("d"), QStringLiteral("05-FEB-24"))})),
              QStringLiteral("1"));
}

TEST_F(DialectReferenceTest, EmptyTextIsNull)
{
    expectAnswers(*this, {
        {"select nvl('', 'vazio'), length(''), replace('abc', 'abc', ''), substr('abc', 4), trim('  '), 'a' || ''"
         " from dual",
         "vazio|NULL|NULL|NULL|NULL|a"},
        {"select count(*) from zepra.amostra where lote = ''", "0"},
        {"select lpad('', 3, 'x'), upper(''), ltrim('xx', 'x'), nvl2(lote, 'com', 'sem') from zepra.amostra"
         " where id = 3",
         "NULL|NULL|NULL|sem"},
    });
}

TEST_F(DialectReferenceTest, FunctionsSuchStatementsUse)
{
    expectAnswers(*this, {
        {"select instr('abcabc', 'b', 3), instr('abcabc', 'b', -1), instr('abcabcabc', 'b', 1, 3),"
         " instr('abcabc', 'b', -1, 2) from dual",
         "5|5|8|2"},
        {"select to_char(1234.5, '9G999D00'), to_char(-5, 'FM990'), to_number('1,234.50', '9G999D99') from dual",
         " 1,234.50|-5|1234.5"},
        {"select coalesce(lote, to_char(id)) from zepra.amostra order by id", "L1;L1;3;l2"},
        {"select rownum, id from (select id from zepra.amostra order by id desc) where rownum <= 2", "1|4;2|3"},
        {"select count(*) from (select id from zepra.amostra where rownum < 4)", "3"},
    });
}

TEST_F(DialectReferenceTest, OuterJoinsTakeLikeAndBetween)
{
    expectAnswers(*this, {
        {"select a.id, b.id from zepra.amostra a, zepra.amostra b where b.lote(+) like 'L%' and b.id(+) = a.id"
         " order by a.id",
         "1|1;2|2;3|NULL;4|NULL"},
        {"select a.id, b.id from zepra.amostra a, zepra.amostra b where b.peso(+) between 0 and 3 and b.id(+) = a.id"
         " order by a.id",
         "1|1;2|NULL;3|NULL;4|4"},
        {"select a.id from (zepra.amostra a join zepra.amostra b on b.id = a.id) left join zepra.amostra c"
         " on c.id = a.id + 1 where c.id is null",
         "4"},
        {"select a.id from zepra.amostra a, zepra.amostra b where b.id(+) in (1, 2)",
         "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
    });
}

TEST_F(DialectReferenceTest, WhatOracleRejectsIsRejected)
{
    expectAnswers(*this, {
        {"select 1", "ORA-00923: FROM keyword not found where expected"},
        {"select id from zepra.amostra limit 1", "ORA-00933: SQL command not properly ended"},
        {"select a.id from zepra.amostra as a", "ORA-00933: SQL command not properly ended"},
        {"select 7 % 2 from dual", "ORA-00911: invalid character"},
        {"select \"id\" from zepra.amostra", "ORA-00904: \"id\": invalid identifier"},
        {"select ifnull(lote, 'x') from zepra.amostra", "ORA-00904: \"IFNULL\": invalid identifier"},
        {"select case when id > 1 then 1 else 'a' end from zepra.amostra",
         "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"select id from zepra.amostra connect by prior id = id", "ORA-03001: unimplemented feature: CONNECT BY"},
        {"select * from zepra.amostra where", "ORA-00936: missing expression"},
    });
}

// "ROWNUM Pseudocolumn": a row takes its number as the block finds it, after the WHERE's other
// conditions and before the block sorts, groups, removes duplicates or computes analytic
// functions; a row that fails the condition does not take its number, so ROWNUM > 1 and
// ROWNUM = 2 hold for no row, and the bound of ROWNUM <= n may be any number.
TEST_F(DialectReferenceTest, RownumCountsRowsBeforeTheBlockWorksOnThem)
{
    expectOracleAnswers(*this, {
        {"select count(*) over () from zepra.amostra where rownum <= 2", "2;2"},
        {"select sum(peso) over (), id from zepra.amostra where rownum <= 2 order by id desc", "12.5|2;12.5|1"},
        {"select count(*) from zepra.amostra where rownum <= 2", "2"},
        {"select count(*) from zepra.amostra where peso >= 0 and rownum < 3", "2"},
        {"select distinct lote from zepra.amostra where rownum <= 2", "L1"},
        {"select lote, count(*) from zepra.amostra where rownum <= 3 group by lote order by lote", "L1|2;NULL|1"},
        {"select id from zepra.amostra where rownum <= 1 union all select id from zepra.amostra where rownum < 3",
         "1;1;2"},
        {"select id from zepra.amostra where rownum < 0", ""},
        {"select id from zepra.amostra where rownum <= 0", ""},
        {"select id from zepra.amostra where rownum <= -1.5", ""},
        {"select id from zepra.amostra where rownum <= 1.5", "1"},
        {"select id from zepra.amostra where rownum < 2.5", "1;2"},
        {"select id from zepra.amostra where rownum = 1", "1"},
        {"select id from zepra.amostra where rownum = 2", ""},
        {"select id from zepra.amostra where rownum > 1", ""},
        {"select id from zepra.amostra where rownum > 0.5", "1;2;3;4"},
        {"select id from zepra.amostra where rownum >= 1", "1;2;3;4"},
        {"select id from zepra.amostra where 2 >= rownum", "1;2"},
    });
    struct BoundCase {
        const char* sql;
        double bound;
        const char* answer;
    };
    const BoundCase bound[] = {
        {"select id from zepra.amostra where rownum <= :n", 0, ""},
        {"select id from zepra.amostra where rownum <= :n", -1, ""},
        {"select id from zepra.amostra where rownum <= :n", 1.5, "1"},
        {"select id from zepra.amostra where rownum <= :n", 3, "1;2;3"},
        {"select id from zepra.amostra where rownum < :n", 0, ""},
        {"select id from zepra.amostra where rownum < :n", 1.5, "1"},
        {"select id from zepra.amostra where rownum < :n", 3, "1;2"},
        {"select count(*) over () from zepra.amostra where rownum <= :n", 2, "2;2"},
        {"select id from zepra.amostra where rownum <= :n order by id desc", 2.9, "2;1"},
    };
    for (const BoundCase& c : bound)
        EXPECT_EQ(answer(c.sql, {number(QStringLiteral("n"), c.bound)}).toStdString(), std::string(c.answer))
            << c.sql << " with " << c.bound;
    // A null bound holds for no row.
    EXPECT_EQ(answer("select id from zepra.amostra where rownum <= :n", {text(QStringLiteral("n"), QString())}),
              QString());
}

// What Oracle refuses, refused with its code: "SELECT", Restrictions on the ORDER BY Clause (with
// DISTINCT, ORDER BY names only what is selected: ORA-01791); "Column Aliases" (a select-list
// alias names the result column, for ORDER BY only: ORA-00904 in WHERE); "Analytic Functions"
// (allowed only in the select list and ORDER BY: ORA-30483); "INSERT" (a column named once:
// ORA-00957); "UPDATE" (a NOT NULL column set to null: ORA-01407).
TEST_F(DialectReferenceTest, OracleRefusesWhatItDoesNotTake)
{
    expectOracleAnswers(*this, {
        {"select distinct lote from zepra.amostra order by id", "ORA-01791: not a SELECTed expression"},
        {"select distinct lote from zepra.amostra order by upper(peso)", "ORA-01791: not a SELECTed expression"},
        {"select distinct lote l from zepra.amostra order by l", "L1;l2;NULL"},
        {"select distinct lote from zepra.amostra order by 1", "L1;l2;NULL"},
        {"select distinct a.lote, a.id from zepra.amostra a where a.id < 3 order by id desc, lote", "L1|2;L1|1"},
        {"select distinct upper(lote) from zepra.amostra where id < 3 order by upper(lote)", "L1"},
        {"select id x from zepra.amostra where x = 1", "ORA-00904: \"X\": invalid identifier"},
        {"select id x from (select id from zepra.amostra) where x = 1", "ORA-00904: \"X\": invalid identifier"},
        {"select id x from zepra.amostra where id = 1", "1"},
        {"select peso id from zepra.amostra where id = 1", "2.5"},
        {"select id x from zepra.amostra order by x desc", "4;3;2;1"},
        {"select id from zepra.amostra where row_number() over (order by id) = 1",
         "ORA-30483: window  functions are not allowed here"},
        {"select id from zepra.amostra a join zepra.amostra b on count(*) over () > 1",
         "ORA-30483: window  functions are not allowed here"},
        {"delete from zepra.amostra where rank() over (order by id) = 1",
         "ORA-30483: window  functions are not allowed here"},
        {"select id from zepra.amostra where id in (select max(id) over () from zepra.amostra)", "4"},
        {"insert into zepra.amostra (id, lote, id) values (9, 'x', 9)", "ORA-00957: duplicate column name"},
        {"update zepra.amostra set id = null where id = 1", "ORA-01407: cannot update"},
        {"insert into zepra.amostra (id) values (null)", "ORA-01400: cannot insert NULL into"},
    });
}

// COALESCE stops at its first non-null argument ("COALESCE"); NVL2 returns its second or third
// argument ("NVL2"); DECODE evaluates each search value only before comparing it and returns one
// result ("DECODE"); a CASE evaluates the condition and result it reaches ("CASE Expressions").
// What is not reached raises nothing.
TEST_F(DialectReferenceTest, WhatIsNotReachedIsNotEvaluated)
{
    expectOracleAnswers(*this, {
        {"select coalesce(peso, peso / 0) from zepra.amostra where id = 1", "2.5"},
        {"select coalesce(lote, lote, to_char(1 / 0)) from zepra.amostra where id = 1", "L1"},
        {"select coalesce(lote, to_char(1 / 0)) from zepra.amostra where id = 3", "ORA-01476"},
        {"select coalesce(null, null, id) from zepra.amostra where id = 2", "2"},
        {"select nvl2(peso, peso, 1 / 0) from zepra.amostra where id = 2", "10"},
        {"select nvl2(lote, 1 / 0, 7) from zepra.amostra where id = 3", "7"},
        {"select nvl2(lote, 'com', 'sem') from zepra.amostra order by id", "com;com;sem;com"},
        {"select decode(id, 1, 'um', 1 / 0) from zepra.amostra where id = 1", "um"},
        {"select decode(id, 1, 'um', 2, 'dois', 'outro') from zepra.amostra order by id", "um;dois;outro;outro"},
        {"select decode(id, 1, 10, 1 / 0, 20) from zepra.amostra where id = 1", "10"},
        {"select decode(lote, 'L1', 1, null, 0, 2) from zepra.amostra order by id", "1;1;0;2"},
        {"select decode(id, 2, 'dois') from zepra.amostra where id = 1", "NULL"},
        {"select case when id > 10 then (select a.id from zepra.amostra a where a.peso >= b.peso) else 0 end"
         " from zepra.amostra b order by id",
         "0;0;0;0"},
        {"select case when id = 4 then (select a.id from zepra.amostra a where a.peso >= b.peso) else 0 end"
         " from zepra.amostra b order by id",
         "ORA-01427"},
        {"select case id when 1 then 'um' else to_char(1 / 0) end from zepra.amostra where id = 1", "um"},
    });
}

// "COUNT" and "Analytic Functions": COUNT(DISTINCT expr) takes a window of only a partition
// clause (ORDER BY or a frame there is ORA-30487); nulls are not counted.
TEST_F(DialectReferenceTest, DistinctCountsOverPartitions)
{
    expectOracleAnswers(*this, {
        {"select id, count(distinct lote) over (partition by sign(peso)) from zepra.amostra order by id",
         "1|1;2|1;3|0;4|1"},
        {"select id, count(distinct lote) over (partition by case when peso >= 0 then 1 end) from zepra.amostra"
         " order by id",
         "1|2;2|2;3|0;4|2"},
        {"select count(distinct lote) over () from zepra.amostra where id <= 3", "1;1;1"},
        {"select count(distinct lote) over (), count(lote) over () from zepra.amostra where id = 4", "1|1"},
        {"select id, count(distinct to_char(coleta, 'DD')) over (partition by lote) c from zepra.amostra order by id",
         "1|1;2|1;3|1;4|0"},
        {"select count(distinct lote) over (order by id) from zepra.amostra", "ORA-30487"},
    });
}
