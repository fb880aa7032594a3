// Correlated scalar subqueries run once per set of outer values within one statement execution:
// the answers are Oracle's, an execution never sees another's answers, and what is kept keeps
// SQLite's storage class and stays bounded.
#include "SqliteTestSupport.h"
#include "platform/db/sqlite/functions/OracleFunctions.h"
#include "platform/db/sqlite/functions/SubqueryCache.h"
#include <sqlite3.h>

using namespace sqlite_test;
using db::sqlite::SubqueryCache;

namespace {

class SubqueryCacheTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        exec(QStringLiteral("create table zepra.cabeca (id number(4), grupo number(4), nome varchar2(10))"));
        exec(QStringLiteral("create table zepra.detalhe (grupo number(4), texto varchar2(10), valor number(10,2))"));
        exec(QStringLiteral("insert into zepra.cabeca values (1, 10, 'a')"));
        exec(QStringLiteral("insert into zepra.cabeca values (2, 10, 'x')"));
        exec(QStringLiteral("insert into zepra.cabeca values (3, 20, 'a')"));
        exec(QStringLiteral("insert into zepra.cabeca values (4, null, 'a')"));
        exec(QStringLiteral("insert into zepra.cabeca values (5, 20, 'a')"));
        exec(QStringLiteral("insert into zepra.cabeca values (6, 10, 'a')"));
        exec(QStringLiteral("insert into zepra.cabeca values (7, null, 'x')"));
        exec(QStringLiteral("insert into zepra.cabeca values (8, 30, null)"));
        exec(QStringLiteral("insert into zepra.detalhe values (10, 'x', 1)"));
        exec(QStringLiteral("insert into zepra.detalhe values (10, 'y', 2.5)"));
        exec(QStringLiteral("insert into zepra.detalhe values (20, 'z', 7)"));
        exec(QStringLiteral("insert into zepra.detalhe values (null, 'n', 9)"));
    }

    // Reads up to `count` more rows of an open cursor.
    static QString next(db::Cursor& cursor, int count = 1)
    {
        std::vector<Row> out;
        Row row;
        while (count-- > 0 && fetchRow(cursor, row))
            out.push_back(row);
        return show(out);
    }
};

struct Case {
    const char* oracle;
    const char* expected;   // rows joined by ';', values by '|'
};

// Outer values repeat from row to row; the rows are those the subquery gives run every time.
const Case kCases[] = {
    // The report's shape: an aggregate over the outer row's group.
    {"select c.id, (select max(d.texto) from zepra.detalhe d where d.grupo = c.grupo) t from zepra.cabeca c"
     " order by c.id",
     "1|y;2|y;3|z;4|NULL;5|z;6|y;7|NULL;8|NULL"},
    // A null outer value: = finds nothing, but the subquery may read the null itself.
    {"select c.id, (select count(*) from zepra.detalhe d where nvl(d.grupo, -1) = nvl(c.grupo, -1)) n,"
     " (select count(*) from zepra.detalhe d where d.grupo = c.grupo) m from zepra.cabeca c order by c.id",
     "1|2|2;2|2|2;3|1|1;4|1|0;5|1|1;6|2|2;7|1|0;8|0|0"},
    // Two outer columns, one a text that is null in one row.
    {"select c.id, (select count(*) from zepra.detalhe d where d.grupo = c.grupo and d.texto > c.nome) n,"
     " (select nvl(c.nome, '-') || max(d.valor) from zepra.detalhe d where d.grupo = c.grupo) v"
     " from zepra.cabeca c order by c.id",
     "1|2|a2.5;2|1|x2.5;3|1|a7;4|0|a;5|1|a7;6|2|a2.5;7|0|x;8|0|-"},
    // Numbers with decimals and texts come back as they were.
    {"select c.grupo, (select sum(d.valor) from zepra.detalhe d where d.grupo = c.grupo) s,"
     " (select min(d.texto) from zepra.detalhe d where d.grupo = c.grupo) t from zepra.cabeca c"
     " where c.grupo is not null order by c.id",
     "10|3.5|x;10|3.5|x;20|7|z;20|7|z;10|3.5|x;30|NULL|NULL"},
    // Nested: the inner subquery reads the outer subquery's row.
    {"select c.id, (select max(d.texto) from zepra.detalhe d where d.grupo = c.grupo and d.valor <"
     " (select max(e.valor) from zepra.detalhe e where e.grupo = d.grupo)) t from zepra.cabeca c order by c.id",
     "1|x;2|x;3|NULL;4|NULL;5|NULL;6|x;7|NULL;8|NULL"},
    // In WHERE and ORDER BY, under DISTINCT and a window.
    {"select c.id from zepra.cabeca c where 2 > (select min(d.valor) from zepra.detalhe d where d.grupo = c.grupo)"
     " order by (select max(d.texto) from zepra.detalhe d where d.grupo = c.grupo), c.id desc",
     "6;2;1"},
    {"select distinct c.grupo, (select max(d.texto) from zepra.detalhe d where d.grupo = c.grupo) t,"
     " count(1) over (partition by c.grupo) n from zepra.cabeca c order by 1",
     "10|y|3;20|z|2;30|NULL|1;NULL|NULL|2"},
    // A single-row subquery that is not an aggregate.
    {"select c.id, (select d.texto from zepra.detalhe d where d.grupo = c.grupo and d.valor > 2) t"
     " from zepra.cabeca c where c.grupo is not null order by c.id",
     "1|y;2|y;3|z;5|z;6|y;8|NULL"},
};

TEST_F(SubqueryCacheTest, RepeatedOuterValuesGiveTheSubquerysOwnRows)
{
    for (const Case& c : kCases)
        EXPECT_EQ(show(rows(QString::fromUtf8(c.oracle))), QString::fromUtf8(c.expected)) << c.oracle;
}

TEST_F(SubqueryCacheTest, ASecondRowIsStillOraclesError)
{
    // Group 20 has one row and is kept first; group 10 has two.
    const QString error = errorOf([&] {
        rows(QStringLiteral("select (select d.texto from zepra.detalhe d where d.grupo = c.grupo) from zepra.cabeca c"
                            " order by c.grupo desc"));
    });
    EXPECT_EQ(error, QStringLiteral("ORA-01427: single-row subquery returns more than one row"));
}

TEST_F(SubqueryCacheTest, EachExecutionReadsTheDataOfItsOwn)
{
    const QString sql = QStringLiteral(
        "select c.id, (select max(d.texto) from zepra.detalhe d where d.grupo = c.grupo) t from zepra.cabeca c"
        " where c.grupo = 10 order by c.id");
    EXPECT_EQ(show(rows(sql)), QStringLiteral("1|y;2|y;6|y"));
    exec(QStringLiteral("update zepra.detalhe set texto = 'w' where texto = 'y'"));
    EXPECT_EQ(show(rows(sql)), QStringLiteral("1|x;2|x;6|x"));

    // A cursor still open keeps its answers to itself: the next one reads the changed data.
    auto first = conn().open(sql, {});
    EXPECT_EQ(next(*first), QStringLiteral("1|x"));
    exec(QStringLiteral("update zepra.detalhe set texto = 'q' where texto = 'x'"));
    auto second = conn().open(sql, {});
    EXPECT_EQ(next(*second, 3), QStringLiteral("1|w;2|w;6|w"));
}

TEST_F(SubqueryCacheTest, CursorsOpenAtOnceKeepTheirAnswersApart)
{
    // The same subquery's place in two statements: the same number names it in both.
    auto highest = conn().open(QStringLiteral("select c.id, (select max(d.texto) from zepra.detalhe d"
                                              " where d.grupo = c.grupo) t from zepra.cabeca c order by c.id"),
                               {});
    auto lowest = conn().open(QStringLiteral("select c.id, (select min(d.texto) from zepra.detalhe d"
                                             " where d.grupo = c.grupo) t from zepra.cabeca c order by c.id"),
                              {});
    QStringList high, low;
    for (int i = 0; i < 8; ++i) {
        high << next(*highest);
        low << next(*lowest);
    }
    EXPECT_EQ(high.join(u';'), QStringLiteral("1|y;2|y;3|z;4|NULL;5|z;6|y;7|NULL;8|NULL"));
    EXPECT_EQ(low.join(u';'), QStringLiteral("1|x;2|x;3|z;4|NULL;5|z;6|x;7|NULL;8|NULL"));
}

// The guard's functions straight on SQLite, with a cache of an execution in place.
class SubqueryFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        session.handle = db;
        db::sqlite::registerOracleFunctions(db, &session);
        session.subqueries = &cache;
    }
    void TearDown() override { sqlite3_close(db); }

    // The first row as "second column:first column", or "error: " and the message.
    QString value(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        QString out;
        if (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + QLatin1Char(':')
                + (text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QStringLiteral("null"));
        } else {
            out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
        return out;
    }

    sqlite3* db = nullptr;
    db::sqlite::ServerSession session;
    SubqueryCache cache;
};

TEST_F(SubqueryFunctionsTest, AnswersKeepTheirStorageClassAndKeysMatchOnlyTheSameValue)
{
    const struct {
        const char* keep;       // ORA_SUBQUERY_PUT's outer value and answer
        const char* find;       // the outer value looked up
        const char* expected;   // "type:quote(answer)", or empty when nothing is found
    } cases[] = {
        {"1, 7", "1", "integer:7"},
        {"2, 7.5", "2", "real:7.5"},
        {"'a', 'texto'", "'a'", "text:'texto'"},
        {"'b', ''", "'b'", "text:''"},
        {"null, x'00ff'", "null", "blob:X'00FF'"},
        {"3, null", "3", "null:NULL"},
        {"4, 1", "4.0", ""},      // 4 and 4.0 are other values
        {"'c', 1", "'c '", ""},   // so are 'c' and 'c '
        {"'5', 1", "5", ""},      // and a text and a number
    };
    for (const auto& c : cases) {
        value((std::string("select ORA_SUBQUERY_PUT(9, ") + c.keep + "), 0").c_str());
        const QString found = value((std::string("select ORA_SUBQUERY_HAS(9, ") + c.find + "), 'integer'").c_str());
        const QString got = value(
            (std::string("select quote(v), typeof(v) from (select ORA_SUBQUERY_GET(9, ") + c.find + ") v)").c_str());
        if (*c.expected) {
            EXPECT_EQ(found, QStringLiteral("integer:1")) << c.keep;
            EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.keep;
        } else {
            EXPECT_EQ(found, QStringLiteral("integer:0")) << c.keep;
            EXPECT_TRUE(got.startsWith(QLatin1String("error: ORA-00600"))) << c.keep << " " << got.toStdString();
        }
    }
    // Another subquery's number finds nothing; without an execution's cache nothing is kept.
    EXPECT_EQ(value("select ORA_SUBQUERY_HAS(8, 1), 'integer'"), QStringLiteral("integer:0"));
    session.subqueries = nullptr;
    EXPECT_EQ(value("select quote(ORA_SUBQUERY_PUT(7, 1, 'a')), 'text'"), QStringLiteral("text:'a'"));
    EXPECT_EQ(value("select ORA_SUBQUERY_HAS(7, 1), 'integer'"), QStringLiteral("integer:0"));
}

TEST_F(SubqueryFunctionsTest, MemoryStaysBounded)
{
    // Outer values that never repeat: after the trial nothing more is kept.
    sqlite3_exec(db, "create table k (n integer)", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "with recursive r(n) as (select 1 union all select n + 1 from r where n < 10000)"
                 " insert into k select n from r",
                 nullptr, nullptr, nullptr);
    EXPECT_EQ(value("select count(ORA_SUBQUERY_PUT(1, n, n * 2)), 'integer' from k"), QStringLiteral("integer:10000"));
    EXPECT_LE(cache.answers(), SubqueryCache::kTrialAnswers);
    EXPECT_EQ(value("select ORA_SUBQUERY_HAS(1, 5), 'integer'"), QStringLiteral("integer:0"));
    // Outer values that repeat are kept up to the bound.
    cache.clear();
    EXPECT_EQ(value("select sum(case when ORA_SUBQUERY_HAS(2, n % 1000) then ORA_SUBQUERY_GET(2, n % 1000)"
                    " else ORA_SUBQUERY_PUT(2, n % 1000, n % 1000) end), 'integer' from k"),
              QStringLiteral("integer:4995000"));
    EXPECT_EQ(cache.answers(), size_t(1000));
}

} // namespace
