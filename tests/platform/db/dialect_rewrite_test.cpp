// The Oracle rewriter's output for the forms the module's statements use and the tricky cases
// around them: comments, spacing and literals stay as written; only rewritten ranges change.
#include "platform/db/DbError.h"
#include "platform/db/sqlite/dialect/OracleRewriter.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include <gtest/gtest.h>

using db::sqlite::RewrittenSql;
using db::sqlite::ServerModel;
using db::sqlite::ServerSession;
using db::sqlite::rewriteOracle;

namespace {

const ServerModel& model()
{
    static ServerModel m = [] {
        ServerModel s;
        const auto none = [](ServerSession&, const std::vector<QVariant>&) { return QVariant(); };
        s.addFunction(QStringLiteral("ZEPRA.PKG_ZEPRA.GET_EMPRESA"), 0, none);
        s.addProcedure(QStringLiteral("ZEPRA.PKG_ZEPRA.SET_EMPRESA"), 1, none);
        s.addProcedure(QStringLiteral("ZEPRA.SET_NLS_PARAMETERS"), 0, none);
        s.addFunction(QStringLiteral("ZEPRA.PERMISSAO_EMPRESA"), 1, none);
        s.addFunction(QStringLiteral("zepra.pkg_erro.mensagem_erro"), 1, none);
        s.addProcedure(QStringLiteral("ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"), 0, none);
        return s;
    }();
    return m;
}

std::string rewrite(const std::string& sql, const db::sqlite::BindTypes& binds = {})
{
    const RewrittenSql rw = rewriteOracle(sql, model(), binds);
    EXPECT_EQ(rw.kind, RewrittenSql::Kind::Statement) << sql;
    return rw.statements.empty() ? std::string() : rw.statements.front();
}

struct Case {
    const char* name;
    const char* oracle;
    const char* sqlite;
};

const Case kCases[] = {
    {"sysdate and quoted alias", R"(SELECT SYSDATE "Data" FROM DUAL)", R"(SELECT ORA_SYSDATE() "Data" FROM DUAL)"},
    {"bare package member", "select ZEPRA.PKG_ZEPRA.Get_Empresa EMPRESA from dual",
     "select ZEPRA__PKG_ZEPRA__GET_EMPRESA() EMPRESA from dual"},
    {"member call and parameter case", "select zepra.pkg_erro.mensagem_erro(:Msg) mensagem from dual",
     "select ZEPRA__PKG_ERRO__MENSAGEM_ERRO(:msg) mensagem from dual"},
    {"member not followed by '(' only after a dot",
     "select x.user, t.sysdate from t x where x.a = ZEPRA.PKG_ZEPRA.GET_EMPRESA",
     "select x.user, t.sysdate from t x where x.a = ZEPRA__PKG_ZEPRA__GET_EMPRESA()"},
    {"keywords inside literals and comments stay",
     "select 'SYSDATE || USER (+) ; END;' a /* sysdate; BEGIN */ from t -- user\n where b = 'BEGIN'",
     "select 'SYSDATE || USER (+) ; END;' a /* sysdate; BEGIN */ from t -- user\n where b = 'BEGIN'"},
    {"empty text is null", "select 1 x from t where a = '' or b = ' '",
     "select 1 x from t where a = NULL or b = ' '"},
    {"delete without from", "delete zepra.zepra_session where name like '*BDE*%'",
     "DELETE FROM zepra.zepra_session where name like '*BDE*%'"},
    {"update and delete aliases", "update t x set a = 1 where x.b = 2", "update t AS x set a = 1 where x.b = 2"},
    {"nulls sort as Oracle sorts them",
     "select a from t order by a, b desc, c asc /* ORDER ASC */, d nulls first",
     "select a from t order by a ASC NULLS LAST, b desc NULLS FIRST, c asc NULLS LAST /* ORDER ASC */, d nulls first"},
    {"window order too", "select count(1) over (partition by a order by b) n from t",
     "select count(1) over (partition by a order by b ASC NULLS LAST) n from t"},
    {"concatenation chain keeps spacing", "select a || ' ' || b x from t", "select ORA_CONCAT(a , ' ' , b) x from t"},
    {"|| groups with + and - from the left", "select a + b || c x, a || b + c y from t",
     "select ORA_CONCAT(a + b , c) x, TO_NUMBER(ORA_CONCAT(a , b)) + c y from t"},
    {"rewritten item without alias keeps Oracle's column name", "select sysdate, a||b from dual",
     R"(select ORA_SYSDATE() AS "SYSDATE", ORA_CONCAT(a,b) AS "A||B" from dual)"},
    {"outer join moves to a LEFT JOIN after the list",
     "select p.x from p, pa, q where pa.id(+) = p.id and q.id = p.id and pa.k is null",
     "select p.x from p, q LEFT JOIN pa ON pa.id = p.id where 1=1 and q.id = p.id and pa.k is null"},
    {"outer join of the first table, with a constant condition",
     "select 1 x from b, a where a.id = b.id (+) and b.kind(+) = 'S'",
     "select 1 x from  a LEFT JOIN b ON a.id = b.id  AND b.kind = 'S' where 1=1 and 1=1"},
    {"chained outer joins in dependency order",
     "select 1 x from c, a, b where b.id = c.bid(+) and a.id = b.aid(+)",
     "select 1 x from  a LEFT JOIN b ON a.id = b.aid LEFT JOIN c ON b.id = c.bid where 1=1 and 1=1"},
    {"scalar subquery raises on a second row, and runs once for each outer value",
     "select (select b.y from b where b.id = a.id) y from a",
     "select (CASE WHEN ORA_SUBQUERY_HAS(1, a.id) THEN ORA_SUBQUERY_GET(1, a.id) ELSE ORA_SUBQUERY_PUT(1, a.id, "
     "(SELECT ORA_SCALAR(ora_v) FROM (select b.y AS ora_v from b where b.id = a.id))) END) y from a"},
    {"scalar subquery with an alias", "select a.x from a where a.y = (select b.y z from b where b.id = a.id)",
     "select a.x from a where a.y = (CASE WHEN ORA_SUBQUERY_HAS(11, a.id) THEN ORA_SUBQUERY_GET(11, a.id) ELSE "
     "ORA_SUBQUERY_PUT(11, a.id, (SELECT ORA_SCALAR(z) FROM (select b.y z from b where b.id = a.id))) END)"},
    {"aggregate, IN and EXISTS subqueries stay",
     "select (select max(b.y) from b) m from a where a.id in (select id from c) and exists (select 1 from d)",
     "select (select max(b.y) from b) m from a where a.id in (select id from c) and exists (select 1 from d)"},
    {"text literals beside columns of unknown type stay texts",
     "select 1 x from t where d between '01/02/2024'  and '05/02/2024' and s = 'S' and n = '12'",
     "select 1 x from t where d between '01/02/2024'  and '05/02/2024' and s = 'S' and n = '12'"},
    {"ROWID keeps its name", "select t.rowid, rowid r from t", "select t.rowid AS \"ROWID\", rowid r from t"},
    {"minus and unique", "select unique a from t minus select a from u",
     "select DISTINCT a from t EXCEPT select a from u"},
    {"two-part schema function", "select 1 x from e where ZEPRA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1",
     "select 1 x from e where ZEPRA__PERMISSAO_EMPRESA( e.codigo_empresa) = 1"},
    {"search dialog wrapper with markers",
     "SELECT * FROM (\nselect t.id \"Código\" from zepra_pcp.tabela_pcp t order by \"Código\" desc\n)\n"
     "/* Clausula WHERE */\nWHERE Upper(\"Código\") LIKE '%1%' \n/* Clausula ORDER BY */\nORDER BY \"Código\"",
     "SELECT * FROM (\nselect t.id \"Código\" from zepra_pcp.tabela_pcp t order by \"Código\" desc NULLS FIRST\n)\n"
     "/* Clausula WHERE */\nWHERE Upper(\"Código\") LIKE '%1%' \n/* Clausula ORDER BY */\nORDER BY \"Código\" ASC NULLS LAST"},
};

} // namespace

TEST(DialectRewrite, StatementsBecomeTheirSqliteForm)
{
    for (const Case& c : kCases)
        EXPECT_EQ(rewrite(c.oracle), c.sqlite) << c.name;
}

// Columns of table T: D is a DATE, S a VARCHAR2, N a NUMBER.
std::string withSchema(const std::string& sql)
{
    const db::sqlite::DeclaredType types = [](const RewrittenSql::Origin& c) -> std::string {
        if (c.table != "T")
            return {};
        return c.column == "D" ? "DATE" : c.column == "S" ? "VARCHAR2(10)" : c.column == "N" ? "NUMBER" : "";
    };
    return rewriteOracle(sql, model(), {}, types).statements.front();
}

TEST(DialectRewrite, ColumnTypesDecideImplicitDateConversions)
{
    const Case cases[] = {
        {"text compared with a DATE column is read as a date, with a text column stays text",
         "select 1 x from t where d between '01/02/2024' and '05/02/2024' and s = '01/02/2024' and t.d > 'x'",
         "select 1 x from t where d between TO_DATE('01/02/2024') and TO_DATE('05/02/2024') and s = '01/02/2024'"
         " and t.d > TO_DATE('x')"},
        {"through a derived table's columns",
         "select * from (select t.d \"Data\", t.s \"Texto\" from t) v where \"Data\" = '01/02/2024' and"
         " v.\"Texto\" = '01/02/2024'",
         "select * from (select t.d \"Data\", t.s \"Texto\" from t) v where \"Data\" = TO_DATE('01/02/2024') and"
         " v.\"Texto\" = '01/02/2024'"},
        {"an expression typed as a date reads the text as a date", "select 1 x from t where nvl(d, d) = '01/02/2024'",
         "select 1 x from t where nvl(d, d) = TO_DATE('01/02/2024')"},
        {"TO_CHAR and || of a date use the session's format, with Oracle's column name",
         "select to_char(d), to_char(n) b, 'em ' || d c from t",
         "select ORA_DATE_TEXT(d) AS \"TO_CHAR(D)\", to_char(n) b, ORA_CONCAT('em ' , ORA_DATE_TEXT(d)) c from t"},
        {"a column of the outer query", "select (select to_char(t.d) from u where u.id = t.id) x from t",
         "select (CASE WHEN ORA_SUBQUERY_HAS(1, t.d, t.id) THEN ORA_SUBQUERY_GET(1, t.d, t.id) ELSE ORA_SUBQUERY_PUT(1, "
         "t.d, t.id, (SELECT ORA_SCALAR(ora_v) FROM (select ORA_DATE_TEXT(t.d) AS ora_v from u where u.id = t.id))) END) x"
         " from t"},
        {"update and delete targets", "update t set s = to_char(d) where d < '01/01/2024'",
         "update t set s = ORA_STORED_TEXT(ORA_DATE_TEXT(d), 10, 0, 0, '\"T\".\"S\"') where d < TO_DATE('01/01/2024')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withSchema(c.oracle), c.sqlite) << c.name;
}

TEST(DialectRewrite, TruncAndToCharOfADateKeepTheDate)
{
    EXPECT_EQ(rewrite("select to_char(:d) t from t where d >= trunc(:d) and n = trunc(:n)", {{"d", db::ParamType::Date}}),
              "select ORA_DATE_TEXT(:d) t from t where d >= ORA_TRUNC_DATE(:d) and n = trunc(:n)");
}

TEST(DialectRewrite, ResultColumnsThatAreDatesByTheirForm)
{
    const auto dates = [](const std::string& sql) {
        return rewriteOracle(sql, model(), {{"d", db::ParamType::Date}}).dateColumns;
    };
    using Names = std::set<std::string>;
    EXPECT_EQ(dates(R"(SELECT SYSDATE "Data" FROM DUAL)"), Names{"Data"});
    EXPECT_EQ(dates("select trunc(:d) + 1 x, to_char(sysdate, 'DD') y, n from t"), Names{"X"});
    EXPECT_EQ(dates("select * from (select nvl(:d, sysdate) d, 1 n from dual) v"), Names{"D"});
    EXPECT_EQ(dates("select v.d, v.n from (select to_date('01/01/2024','DD/MM/YYYY') d, 1 n from dual) v"),
              Names{"D"});
}

TEST(DialectRewrite, BlocksBecomeStepsWithoutTransactionKeywords)
{
    const RewrittenSql rw = rewriteOracle(
        "BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:Empresa); ZEPRA.SET_NLS_PARAMETERS; NULL; END;", model());
    ASSERT_EQ(rw.kind, RewrittenSql::Kind::Block);
    EXPECT_EQ(rw.statements,
              (std::vector<std::string>{"SELECT ZEPRA__PKG_ZEPRA__SET_EMPRESA(:empresa)",
                                        "SELECT ZEPRA__SET_NLS_PARAMETERS()"}));

    // Lines joined without separators, with a DML step.
    const RewrittenSql joined = rewriteOracle(
        "BEGIN  ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE ZEPRA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
        model());
    EXPECT_EQ(joined.statements,
              (std::vector<std::string>{"SELECT ZEPRA_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()",
                                        "DELETE FROM ZEPRA_FIS.INCONSISTENCIA_CONTABILIZACAO"}));
}

TEST(DialectRewrite, SetRoleKeepsThePasswordOutOfSql)
{
    const RewrittenSql rw = rewriteOracle("SET ROLE ZEPRA_USER IDENTIFIED BY S3cr3tW0rd, \"Leitor\"", model());
    ASSERT_EQ(rw.kind, RewrittenSql::Kind::SetRole);
    EXPECT_TRUE(rw.statements.empty());
    EXPECT_TRUE(rw.sensitive);
    ASSERT_EQ(rw.roles.size(), 2u);
    EXPECT_EQ(rw.roles[0].name, QStringLiteral("ZEPRA_USER"));
    EXPECT_EQ(rw.roles[0].password, QStringLiteral("S3cr3tW0rd"));
    EXPECT_EQ(rw.roles[1].name, QStringLiteral("Leitor"));
    EXPECT_TRUE(rw.roles[1].password.isEmpty());
}

TEST(DialectRewrite, RejectsWhatOracleRejectsWithOracleErrors)
{
    const auto error = [](const std::string& sql) {
        try {
            rewriteOracle(sql, model());
        } catch (const db::DbError& e) {
            return e.message().toStdString();
        }
        return std::string("no error");
    };
    EXPECT_EQ(error("select zepra.pkg_zepra.nao_existe(1) x from dual"),
              "ORA-00904: \"ZEPRA.PKG_ZEPRA.NAO_EXISTE\": invalid identifier");
    EXPECT_EQ(error("select zepra.permissao_empresa(1, 2) x from dual"),
              "ORA-06553: PLS-306: wrong number or types of arguments in call to 'PERMISSAO_EMPRESA'");
    EXPECT_EQ(error("BEGIN\n  ZEPRA.NAO_EXISTE; END;"),
              "ORA-06550: line 2, column 3:\nPLS-00201: identifier 'ZEPRA.NAO_EXISTE' must be declared");
    EXPECT_EQ(error("BEGIN ZEPRA.PERMISSAO_EMPRESA(1); END;"),
              "ORA-06550: line 1, column 7:\nPLS-00221: 'PERMISSAO_EMPRESA' is not a procedure or is undefined");
    EXPECT_EQ(error("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA; END;"),
              "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to 'SET_EMPRESA'");
    EXPECT_EQ(error("select 'abc from dual"), "ORA-01756: quoted string not properly terminated");
    EXPECT_EQ(error("SET ROLE ZEPRA_USER IDENTIFIED BY"), "ORA-01979: missing or invalid password for role 'ZEPRA_USER'");
    EXPECT_EQ(error("   "), "ORA-00900: invalid SQL statement");
    // Constructs outside what the engine runs are refused by name instead of reaching SQLite.
    EXPECT_EQ(error("select sysdate d, a from t connect by prior a = b order by a"),
              "ORA-03001: unimplemented feature: CONNECT BY");
    EXPECT_EQ(error("select 1 x from a, b where a.id = b.id(+) or a.x = 1"),
              "ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
}
