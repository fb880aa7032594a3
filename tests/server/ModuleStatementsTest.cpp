#include "ReportFixture.h"
#include "platform/db/Query.h"
#include <gtest/gtest.h>

using namespace server_test;

namespace {

class ModuleStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillReportFixture(t);
        t.insert(QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, razao_social) VALUES "
                                "(2, 'Indústria de Carnes Araçá S.A.'), (3, 'Coop. Iguaçu'), (4, 'Quarta')"), {});
        // Line 1 "Desossa Teste" and line 2 "Outra Linha" of company 1 come from the fixture.
        t.insert(QStringLiteral("INSERT INTO zepra_pcp.linha_producao VALUES "
                                "(3, 1, 'Antiga', 0, 'D'), (4, 1, 'Abate', 1, 'A'), (5, 2, 'Cortes', 1, 'D'), "
                                "(6, 3, 'Bovinos', 1, 'D'), (7, 4, 'Quarta Linha', 1, 'D'), (8, 2, 'Aaa Segunda', 1, 'D')"),
                 {});
        t.insert(QStringLiteral("INSERT INTO zepra_ven.produto (sequencial_produto, codigo_produto, descricao, "
                                "utiliza_pre_pesagem) VALUES (4, '555', 'Língua', 0)"), {});
    }

    // The rows of `lines` as "v1|v2|..." texts, each value read as text.
    QStringList rows(db::Database& d, const QStringList& lines, const std::map<QString, QString>& textBinds = {})
    {
        db::Query q(d.databaseName());
        for (const QString& l : lines)
            q.addLine(l);
        for (const auto& [name, value] : textBinds)
            q.setString(name, value);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i)
                values << q.field(i).asString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    ServerTestDatabase t;
};

const QStringList lineList = {
    QStringLiteral("select /*PRG#8425*/ *"),
    QStringLiteral(" from("),
    QStringLiteral("select l.id_linha_producao,"),
    QStringLiteral("       l.codigo_empresa,"),
    QStringLiteral("       l.descricao descricao,"),
    QStringLiteral("       decode(l.codigo_empresa, ZEPRA.PKG_ZEPRA.Get_Empresa, 1, 2) campo_ordem"),
    QStringLiteral("from zepra_pcp.linha_producao l,"),
    QStringLiteral("     zepra_fis.empresa e"),
    QStringLiteral("where l.codigo_empresa = e.codigo_empresa"),
    QStringLiteral("  AND l.Ativa=1"),
    QStringLiteral("  and l.tipo_processo = 'D'"),
    QStringLiteral("  AND ZEPRA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1"),
    QStringLiteral(")order by campo_ordem, descricao"),
};

TEST_F(ModuleStatements, LineListShowsTheVisibleActiveDeboningLinesCurrentCompanyFirst)
{
    const auto& s = demoSettings();
    struct Case {
        QString user;
        QString password;
        int company;
        QStringList expected;
    } cases[] = {
        {s.userName, s.password, 2,
         {"8|2|Aaa Segunda|1", "5|2|Cortes|1", "6|3|Bovinos|2", "1|1|Desossa Teste|2", "2|1|Outra Linha|2",
          "7|4|Quarta Linha|2"}},
        {s.userName, s.password, 1,
         {"1|1|Desossa Teste|1", "2|1|Outra Linha|1", "8|2|Aaa Segunda|2", "6|3|Bovinos|2", "5|2|Cortes|2",
          "7|4|Quarta Linha|2"}},
        {s.restrictedUserName, s.restrictedPassword, 3, {"6|3|Bovinos|1", "1|1|Desossa Teste|2", "2|1|Outra Linha|2"}},
    };
    for (const auto& c : cases) {
        auto d = t.connectAsModule(c.user, c.password, c.company);
        EXPECT_EQ(rows(*d, lineList), c.expected) << c.user.toStdString() << " " << c.company;
    }
}

TEST_F(ModuleStatements, SingleValueLookupsOfTheFilterFields)
{
    auto d = t.connectAsModule();
    const QString productionOrder = QStringLiteral("SELECT DESCRICAO FROM ZEPRA_PCP.TABELA_PCP WHERE ID_TABELA_PCP = :1");
    const QString salesOrder = QStringLiteral(
        "SELECT OV.DESCRICAO FROM ZEPRA_VEN.ORDEM_VENDA OV , ZEPRA_PCP.TABELA_PCP T , ZEPRA_PCP.ITEM_TABELA_PCP IT  "
        "WHERE OV.ID_ORDEM_VENDA = :1");
    auto salesCondition = [](int order, const char* to) {
        return QStringLiteral("AND (it.id_ordem_venda = ov.id_ordem_venda and it.id_tabela_pcp = t.id_tabela_pcp "
                              "and t.id_tabela_pcp = decode(%1, 0, t.id_tabela_pcp, %1) and t.id_linha_producao = 1 "
                              "and t.data_programacao between '01/03/2024' and '%2')")
            .arg(order)
            .arg(QString::fromLatin1(to));
    };
    struct Case {
        const char* name;
        QStringList statement;
        QString key;
        QStringList expected;
    } cases[] = {
        {"order of the line and day",
         {productionOrder,
          "AND (data_programacao  between '01/03/2024'  and '01/03/2024'  and id_linha_producao = 1)"},
         "100", {"OP 100"}},
        {"order of another day",
         {productionOrder,
          "AND (data_programacao  between '01/03/2024'  and '01/03/2024'  and id_linha_producao = 1)"},
         "200", {}},
        {"order within a longer range",
         {productionOrder,
          "AND (data_programacao  between '01/03/2024'  and '02/03/2024'  and id_linha_producao = 1)"},
         "200", {"OP 200"}},
        {"order of another line",
         {productionOrder,
          "AND (data_programacao  between '01/03/2024'  and '02/03/2024'  and id_linha_producao = 1)"},
         "300", {}},
        {"sales order of any order", {salesOrder, salesCondition(0, "02/03/2024")}, "20", {"Pedido 20", "Pedido 20"}},
        {"sales order in the chosen order", {salesOrder, salesCondition(100, "02/03/2024")}, "20", {"Pedido 20"}},
        {"sales order not in the chosen order", {salesOrder, salesCondition(200, "02/03/2024")}, "10", {}},
        {"sales order on the line and day", {salesOrder, salesCondition(0, "01/03/2024")}, "10", {"Pedido 10"}},
        {"pre-weighed product",
         {"SELECT DESCRICAO FROM ZEPRA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1", "AND (utiliza_pre_pesagem = 1 )"},
         "123", {"Picanha"}},
        {"product not pre-weighed",
         {"SELECT DESCRICAO FROM ZEPRA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1", "AND (utiliza_pre_pesagem = 1 )"},
         "555", {}},
        {"company name", {"select RAZAO_SOCIAL NOME from ZEPRA_FIS.EMPRESA WHERE Codigo_Empresa=:1"}, "2",
         {"Indústria de Carnes Araçá S.A."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(*d, c.statement, {{QStringLiteral("1"), c.key}}), c.expected) << c.name;
}

TEST_F(ModuleStatements, SearchStatementsOfTheFilterFields)
{
    auto d = t.connectAsModule();
    const QStringList orders = {
        "select t.id_tabela_pcp \"Código\", t.descricao \"Descrição\", t.data_programacao \"Data Programação\"",
        "  from zepra_pcp.tabela_pcp t",
        "/* Clausula WHERE */",
        " where t.data_programacao between '01/03/2024' and '02/03/2024'",
        "   and t.id_linha_producao = 1",
        "/* Clausula ORDER BY */",
        " order by \"Data Programação\" desc",
    };
    EXPECT_EQ(rows(*d, orders), (QStringList{"200|OP 200|02/03/2024", "100|OP 100|01/03/2024"}));

    const QStringList sales = {
        "select distinct ov.id_ordem_venda \"Código\", ov.descricao \"Descrição\"",
        "  from zepra_ven.ordem_venda ov, zepra_pcp.item_tabela_pcp it, zepra_pcp.tabela_pcp t",
        " where it.id_ordem_venda = ov.id_ordem_venda and it.id_tabela_pcp = t.id_tabela_pcp",
        "   and t.id_tabela_pcp = decode(0, 0, t.id_tabela_pcp, 0) and t.id_linha_producao = 1",
        "   and t.data_programacao between '01/03/2024' and '01/03/2024'",
        " order by ov.descricao",
    };
    EXPECT_EQ(rows(*d, sales), (QStringList{"10|Pedido 10", "20|Pedido 20"}));

    const QStringList products = {
        "/*PRG #8386*/ select p.codigo_produto \"Código\", p.descricao \"Descrição\"",
        "  from zepra_ven.produto p",
        " where utiliza_pre_pesagem = 1",
        " order by descricao",
    };
    EXPECT_EQ(rows(*d, products), (QStringList{"12345678901|Acém Especial", "777|Fraldinha", "123|Picanha"}));
}

TEST_F(ModuleStatements, SessionParametersAreReadAndDeletedByPrefix)
{
    t.insert(QStringLiteral("INSERT INTO zepra.zepra_session (name, c_value, n_value) VALUES "
                            "('*BDE*USER NAME', 'abc', 2), ('*BDE*LANGUAGE', '1', 1), ('*BDE*DEFAULT COMPANY', NULL, 3), "
                            "('*bde*minusculo', 'x', 0), ('OUTRO', 'y', 0)"),
             {});
    auto d = t.connectAsModule();
    EXPECT_EQ(rows(*d, {"select * from zepra.zepra_session where name like '*BDE*%' order by n_value"}),
              (QStringList{"*BDE*LANGUAGE|1|1", "*BDE*USER NAME|abc|2", "*BDE*DEFAULT COMPANY||3"}));
    db::Query del(d->databaseName());
    del.setText(QStringLiteral("delete zepra.zepra_session where name like '*BDE*%'"));
    del.execute();
    EXPECT_EQ(rows(*d, {"select name from zepra.zepra_session order by name"}),
              (QStringList{"*bde*minusculo", "OUTRO"}));
}

} // namespace
