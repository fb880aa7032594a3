// Oracle statements run through the embedded driver on a real SQLite database, with the
// results Oracle gives.
#include "SqliteTestSupport.h"
#include "platform/db/CivilTime.h"

using namespace sqlite_test;
using db::FieldType;

namespace {

class DialectTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        exec(QStringLiteral("create table zepra.item (id number(4) not null, nome varchar2(40), valor number(10,3), "
                            "data date)"));
        const struct {
            int id;
            const char* nome;
            double valor;
            QDateTime data;
        } items[] = {
            {1, "abc", 2.5, db::civilDateTime(QDate(2024, 2, 5), QTime(0, 0))},
            {2, "Abd", 10, db::civilDateTime(QDate(2024, 2, 5), QTime(23, 59, 59))},
            {3, nullptr, -1, db::civilDateTime(QDate(2024, 2, 6), QTime(0, 0))},
            {4, "ação", 0, QDateTime()},
        };
        for (const auto& it : items)
            exec(QStringLiteral("insert into zepra.item values (:id, :nome, :valor, :data)"),
                 {number(QStringLiteral("id"), it.id), text(QStringLiteral("nome"), QString::fromUtf8(it.nome)),
                  number(QStringLiteral("valor"), it.valor), date(QStringLiteral("data"), it.data)});
    }
};

struct Case {
    const char* oracle;
    const char* expected;   // rows joined by ';', values by '|'
};

// Value semantics of the functions and operators the module's statements use.
const Case kValueCases[] = {
    {"select dummy from dual", "X"},
    {"select nvl(null, 'a'), nvl('', 'b'), nvl(1, 2), nvl2(null, 1, 2) from dual", "a|b|1|2"},
    {"select decode(null, null, 'null matches null', 'x'), decode(2, 1, 'a', 2, 'b', 'c'), decode(3, 1, 'a', 'c'),"
     " decode(4, 1, 'a') from dual",
     "null matches null|b|c|NULL"},
    {"select decode('5', 5, 'compares as number'), decode(5, '5.0', 'x', 'compares as text'),"
     " decode(1, 1, 'text', 2, 7) from dual",
     "compares as number|compares as text|text"},
    {"select lpad(12, 5, '0'), lpad('abcdef', 3), lpad('a', 4, 'xy'), rpad('ab', 4, '*'), lpad('a', 0) from dual",
     "00012|abc|xyxa|ab**|NULL"},
    {"select substr('abcdef', 0, 2), substr('abcdef', 1, 2), substr('abcdef', -3), substr('abcdef', 2, 3),"
     " substr('abc', 5), substr(12345, 2, 2) from dual",
     "ab|ab|def|bcd|NULL|23"},
    {"select 'a' || null || 1 || 2.5 || '' || 0.5 || -0.25 x, null || '' y from dual", "a12.5.5-.25|NULL"},
    {"select concat('a', 3), trim(' x ') from dual", "a3|x"},
    {"select upper('ação'), lower('ÁRVORE'), upper(null) from dual", "AÇÃO|árvore|NULL"},
    {"select to_char(to_date('05/02/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS'),"
     " to_char(12), to_char(12.5), to_char(1e20) from dual",
     "05/02/2024 13:45:10|12|12.5|100000000000000000000"},
    {"select to_char(trunc(to_date('05/02/2024 13:45', 'DD/MM/YYYY HH24:MI')), 'DD/MM/YYYY HH24:MI'),"
     " to_char(trunc(to_date('15/08/2024', 'DD/MM/YYYY'), 'MM'), 'DD/MM/YYYY'), trunc(-2.7), trunc(2.789, 2)"
     " from dual",
     "05/02/2024 00:00|01/08/2024|-2|2.78"},
    {"select to_number('12.50') + 1, to_char(to_date('01-JAN-24'), 'YYYY-MM-DD') from dual", "13.5|2024-01-01"},
    // TO_CHAR and || of a date without a mask write it in the session's date format, also when
    // the date is an expression over a DATE column; numbers stay numbers.
    {"select to_char(data), to_char(data + 1), to_char(nvl(data, sysdate)), to_char(case when id = 2 then data end),"
     " to_char(decode(id, 2, data)), 'em ' || (data - 1), to_char(valor + 1), to_char(id) from zepra.item where id = 2",
     "05-FEB-24|06-FEB-24|05-FEB-24|05-FEB-24|05-FEB-24|em 04-FEB-24|11|2"},
    {"select to_char(max(data)), to_char((select min(j.data) from zepra.item j)) from zepra.item",
     "06-FEB-24|05-FEB-24"},
    {"select to_char(x.d), x.d from (select data + 2 d from zepra.item where id = 1) x",
     "07-FEB-24|2024-02-07 00:00:00"},
    // An unqualified column of a join belongs to the one table that has it.
    {"select to_char(data), k from zepra.item, (select 7 k from dual) b where id = 1", "05-FEB-24|7"},
    {"select to_char(x.data), x.k from (select data, k from zepra.item, (select 7 k from dual) b where id = 1) x",
     "05-FEB-24|7"},
    // Case-sensitive LIKE; nulls last when ascending and first when descending.
    {"select id from zepra.item where nome like 'a%' order by id", "1;4"},
    {"select id from zepra.item order by nome", "2;1;4;3"},
    {"select id from zepra.item order by nome desc", "3;4;1;2"},
    {"select id, count(1) over (order by data) n from zepra.item order by id", "1|1;2|2;3|3;4|4"},
    // date + 0.99999 reaches 23:59:59; BETWEEN over day counts.
    {"select id from zepra.item where data between to_date('05/02/2024', 'DD/MM/YYYY') and"
     " to_date('05/02/2024', 'DD/MM/YYYY') + 0.99999 order by id",
     "1;2"},
    // A text literal in the session's date format compared with a date is that date; other texts stay text.
    {"select id from zepra.item where data = '05-FEB-24' or nome = '05-FEB-24x' order by id", "1"},
    {"select id from zepra.item where nome in ('abc', 'zzz') and nome <> 'Abd'", "1"},
    // Package members and schema functions, bare and with arguments, and USER.
    {"select decode(1, ZEPRA.PKG_ZEPRA.Get_Empresa, 'one', 'other'), zepra.permissao_empresa(1), user from dual",
     "other|1|TESTER"},
    // Outer join: the unmatched row stays, conditions without (+) still filter.
    {"select i.id, j.id from zepra.item i, zepra.item j where j.valor(+) = i.valor * 4 order by i.id",
     "1|2;2|NULL;3|NULL;4|4"},
    {"select i.id from zepra.item i, zepra.item j where j.valor(+) = i.valor * 4 and j.id is null order by i.id",
     "2;3"},
    // A scalar subquery with one row, or none.
    {"select (select j.nome from zepra.item j where j.id = i.id + 1) from zepra.item i order by i.id",
     "Abd;NULL;ação;NULL"},
    {"select count(*) from zepra.item minus select 3 from dual", "4"},
};

} // namespace

TEST_F(DialectTest, OracleStatementsGiveOraclesResults)
{
    for (const Case& c : kValueCases) {
        const QString sql = QString::fromUtf8(c.oracle);
        std::vector<Row> result;
        const QString error = errorOf([&] { result = rows(sql); });
        EXPECT_TRUE(error.isEmpty()) << c.oracle << "\n" << error.toStdString();
        EXPECT_EQ(show(result), QString::fromUtf8(c.expected)) << c.oracle;
    }
}

TEST_F(DialectTest, SessionSettingsDriveDateTextsAndNumberTexts)
{
    exec(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
    // The module's date texts compare as dates; numbers are written with the session's comma.
    EXPECT_EQ(show(rows(QStringLiteral("select id from zepra.item where data between '05/02/2024' and '05/02/2024'"
                                       " or data = '06/02/2024' order by id"))),
              QStringLiteral("1;3"));
    EXPECT_EQ(show(rows(QStringLiteral("select 'v=' || valor from zepra.item where id in (1, 3) order by id"))),
              QStringLiteral("v=2,5;v=-1"));
    EXPECT_EQ(show(rows(QStringLiteral("select to_char(data), 'em ' || data from zepra.item where id = 2"))),
              QStringLiteral("05/02/2024|em 05/02/2024"));
    // A text column compared with a date-like text compares texts; a DATE column with a
    // text that is no date fails, as Oracle's conversion does.
    exec(QStringLiteral("update zepra.item set nome = '05/02/2024' where id = 3"));
    EXPECT_EQ(show(rows(QStringLiteral("select id from zepra.item where nome = '05/02/2024'"))), QStringLiteral("3"));
    EXPECT_TRUE(errorOf([&] { rows(QStringLiteral("select id from zepra.item where data = '5 de fevereiro'")); })
                    .startsWith(QLatin1String("ORA-018")));
    const QString bad = errorOf([&] { rows(QStringLiteral("select to_date('31/02/2024') from dual")); });
    EXPECT_TRUE(bad.startsWith(QLatin1String("ORA-01839"))) << bad.toStdString();   // a day the month lacks
    EXPECT_TRUE(errorOf([&] { rows(QStringLiteral("select to_date('05/13/2024') from dual")); })
                    .startsWith(QLatin1String("ORA-01843")));
    EXPECT_TRUE(errorOf([&] { rows(QStringLiteral("select to_date('05-02-2024x', 'DD-MM-YYYY') from dual")); })
                    .startsWith(QLatin1String("ORA-01830")));
    EXPECT_TRUE(errorOf([&] { rows(QStringLiteral("select to_date('05x02', 'DD-MM') from dual")); })
                    .startsWith(QLatin1String("ORA-01861")));
}

TEST_F(DialectTest, ScalarSubqueryWithASecondRowIsOraclesError)
{
    const QString error = errorOf([&] {
        rows(QStringLiteral("select (select j.id from zepra.item j where j.valor >= i.valor) from zepra.item i"));
    });
    EXPECT_EQ(error, QStringLiteral("ORA-01427: single-row subquery returns more than one row"));
    // Also when the select item names only columns of the outer query.
    EXPECT_TRUE(errorOf([&] { rows(QStringLiteral("select (select i.id from zepra.item j) from zepra.item i")); })
                    .startsWith(QLatin1String("ORA-01427")));
}

// Nesting too deep to parse is Oracle's ORA-03095 ("expression level is too deep, maximum
// max_depth", Oracle Database Error Messages), never a crash: a pasted statement once overflowed the
// stack while it was typed. Each shape runs at a depth SQLite parses and is refused far beyond it.
TEST_F(DialectTest, NestingTooDeepIsRefusedWithoutHarm)
{
    // head, then `open` n times, `middle`, `close` n times, and `tail`.
    const struct {
        const char* shape;
        const char *head, *open, *middle, *close, *tail;
        int runs;
    } shapes[] = {
        {"signs", "select ", "- ", "1", "", " from dual", 80},
        {"parentheses", "select ", "(", "1", ")", " from dual", 80},
        {"NOT", "select 1 from dual where ", "not ", "1 = 1", "", "", 80},
        {"calls", "select ", "abs(", "1", ")", " from dual", 20},
        {"subqueries", "select ", "(select ", "1", " from dual)", " from dual", 8},
    };
    for (const auto& s : shapes) {
        const auto sql = [&](int n) {
            return QLatin1String(s.head) + QString(QLatin1String(s.open)).repeated(n) + QLatin1String(s.middle)
                + QString(QLatin1String(s.close)).repeated(n) + QLatin1String(s.tail);
        };
        std::vector<Row> result;
        EXPECT_EQ(errorOf([&] { result = rows(sql(s.runs)); }), QString()) << s.shape;
        EXPECT_EQ(show(result), QStringLiteral("1")) << s.shape;
        for (int deep : {2000, 100000})
            EXPECT_EQ(errorOf([&] { rows(sql(deep)); }),
                      QStringLiteral("ORA-03095: expression level is too deep, maximum 255"))
                << s.shape << " " << deep;
    }
    // A chain of one operator is as deep as it is long.
    const auto sum = [](int n) {
        return QStringLiteral("select 1%1 from dual").arg(QStringLiteral("+1").repeated(n - 1));
    };
    std::vector<Row> result;
    EXPECT_EQ(errorOf([&] { result = rows(sum(200)); }), QString());
    EXPECT_EQ(show(result), QStringLiteral("200"));
    EXPECT_TRUE(errorOf([&] { rows(sum(1000)); }).startsWith(QLatin1String("ORA-03095")));
    // The connection goes on.
    EXPECT_EQ(show(rows(QStringLiteral("select count(*) from zepra.item"))), QStringLiteral("4"));
}

TEST_F(DialectTest, FieldsAreTypedAndNamedAsOracleDoes)
{
    auto cursor = conn().open(
        QStringLiteral("select id, nome, valor, data, count(*) over () n, valor / 4 q, nome \"Nome\","
                       " sysdate, trunc(sysdate) hoje from zepra.item where id = 1"),
        {});
    const auto& f = cursor->fields();
    ASSERT_EQ(f.size(), 9u);
    const std::pair<const char*, FieldType> expected[] = {
        {"ID", FieldType::Float},       {"NOME", FieldType::String},  {"VALOR", FieldType::Float},
        {"DATA", FieldType::DateTime},  {"N", FieldType::Integer},    {"Q", FieldType::Float},
        {"Nome", FieldType::String},    {"SYSDATE", FieldType::DateTime}, {"HOJE", FieldType::DateTime},
    };
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].name, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(f[i].type, expected[i].second) << expected[i].first;
    }
    Row row;
    ASSERT_TRUE(fetchRow(*cursor, row));
    EXPECT_EQ(row[0].typeId(), QMetaType::Double);   // stored as an integer, read as NUMBER
    EXPECT_EQ(row[3].toDateTime(), db::civilDateTime(QDate(2024, 2, 5), QTime(0, 0)));
    EXPECT_EQ(row[4].typeId(), QMetaType::LongLong);
    EXPECT_LE(qAbs(row[7].toDateTime().secsTo(db::civilNow())), 5);
    EXPECT_EQ(row[8].toDateTime().time(), QTime(0, 0));
    EXPECT_FALSE(fetchRow(*cursor, row));

    // The declared type reaches the result through derived tables, and the form of the
    // expression where there is no declared type.
    auto wrapped = conn().open(QStringLiteral("SELECT * FROM (select data, SYSDATE \"Agora\","
                                              " (select max(j.data) from zepra.item j where j.id > i.id) proxima"
                                              " from zepra.item i) WHERE \"Agora\" > data"),
                               {});
    ASSERT_EQ(wrapped->fields().size(), 3u);
    EXPECT_EQ(wrapped->fields().at(0).type, FieldType::DateTime);
    EXPECT_EQ(wrapped->fields().at(1).name, QStringLiteral("Agora"));
    EXPECT_EQ(wrapped->fields().at(1).type, FieldType::DateTime);
    EXPECT_EQ(wrapped->fields().at(2).name, QStringLiteral("PROXIMA"));
    EXPECT_EQ(wrapped->fields().at(2).type, FieldType::DateTime);
}

TEST_F(DialectTest, QuotedNamesAreNamesNeverTexts)
{
    exec(QStringLiteral("create table zepra.chave (codigo integer primary key, nome varchar2(10))"));
    EXPECT_EQ(conn().open(QStringLiteral("select rowid, nome from zepra.chave"), {})->fields().at(0).name,
              QStringLiteral("ROWID"));
    EXPECT_EQ(errorOf([&] { rows(QStringLiteral("select \"nome_errado\" from zepra.item")); }),
              QStringLiteral("ORA-00904: \"nome_errado\": invalid identifier"));
    EXPECT_EQ(show(rows(QStringLiteral("select count(*) from (select nome \"Descrição\" from zepra.item)"
                                       " where Upper(\"Descrição\") LIKE '%A%'"))),
              QStringLiteral("3"));
}
