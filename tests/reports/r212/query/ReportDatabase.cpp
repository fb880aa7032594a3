#include "ReportDatabase.h"
#include "platform/db/Query.h"
#include "platform/db/oracle/OracleDate.h"
#include "server/Accounts.h"
#include "server/DirectDatabase.h"
#include "server/Schema.h"
#include "support/SuiteDatabase.h"

namespace r212test {
namespace {

double at(int h, int m, int s = 0) { return db::sqlite::toDayCount(QDateTime(kFixtureDay, QTime(h, m, s))); }

void fillFixture(const QString& folder)
{
    server::DirectDatabase d(folder, server::suiteSchemas());
    auto insert = [&d](const QString& sql, const QVariantList& values) {
        server::Statement s(d.handle(), sql);
        for (int i = 0; i < values.size(); ++i)
            s.bind(i + 1, values[i]);
        s.run();
    };
    const QVariant null;
    const double day = at(0, 0);
    insert(QStringLiteral("INSERT INTO zepra_pcp.linha_producao VALUES (901, 1, 'Linha Relatório', 1, 'D')"), {});
    insert(QStringLiteral("INSERT INTO zepra_ven.produto (sequencial_produto, codigo_produto, descricao, utiliza_pre_pesagem) "
                          "VALUES (9001, '990001', 'Contrafilé Teste', 1), (9002, '990002', 'Maminha Teste', 1)"), {});
    insert(QStringLiteral("INSERT INTO zepra_pec.destino_abate VALUES (901, 'Mercado Teste', 1)"), {});
    insert(QStringLiteral("INSERT INTO zepra_ven.ordem_venda VALUES (90001, 1, 'Pedido Teste', 901, ?1)"), {day});
    insert(QStringLiteral("INSERT INTO zepra_pcp.tabela_pcp VALUES (90100, 1, 901, 'OP Teste', ?1)"), {day});
    insert(QStringLiteral("INSERT INTO zepra_pcp.item_tabela_pcp VALUES (90110, 90100, 9001, 90001, 0), "
                          "(90111, 90100, 9002, 90001, 0)"), {});
    insert(QStringLiteral("INSERT INTO zepra_pcp.lote_separacao VALUES (90201, 1, 9001, ?1, 3), (90202, 1, 9002, ?1, 4)"),
           {day});
    const QString label = QStringLiteral(
        "INSERT INTO zepra_pcp.pre_etiqueta VALUES (?1, ?2, ?3, ?4, 90100, ?5, ?6, ?7, ?8, ?9, ?10)");
    const QVariantList labels[] = {
        {9000001, 90201, 1, 9001, "S", at(8, 0), "JSILVA", 20.5, at(9, 0), "CQ1"},
        {9000002, 90201, 2, 9001, "S", at(8, 5), "JSILVA", 19.25, null, null},
        {9000003, 90201, 3, 9001, "S", at(8, 10), "MSOUZA", 21.0, null, null},
        {9000004, 90201, 4, 9001, "N", at(8, 15), "MSOUZA", 22.0, null, null},
        {9000005, 90202, 1, 9002, "S", at(23, 59, 59), "JSILVA", 30.0, null, null},
    };
    for (const QVariantList& row : labels)
        insert(label, row);
    const QString record = QStringLiteral("INSERT INTO zepra_pcp.producao_automatica VALUES (?1, ?2, ?3, ?4, 'AUTO')");
    const QVariantList records[] = {
        {9500001, 9000001, null}, {9500002, 9000001, 95001}, {9500003, 9000002, null},
        {9500004, 9000002, 95002}, {9500005, 9000005, null},
    };
    for (QVariantList row : records)
        insert(record, row << day);
    insert(QStringLiteral("INSERT INTO zepra_pcp.lote_entrada VALUES (95001, 7001, 9001, 90110, 90100, 20.0, ?1), "
                          "(95002, 7002, 9001, 90110, 90100, 1254.5, ?1)"),
           {day});
}

} // namespace

void fillReportFixture()
{
    static const bool filled = [] {
        fillFixture(testsupport::SuiteDatabase::instance().folder());
        return true;
    }();
    (void)filled;
}

std::unique_ptr<db::Database> openReportDatabase()
{
    const auto& suite = testsupport::SuiteDatabase::instance();
    fillReportFixture();
    auto database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database->setParams(suite.loginParams());
    db::Query q;
    q.setText(QStringLiteral("SET ROLE %1 IDENTIFIED BY %2").arg(server::suiteRole, suite.settings().rolePassword));
    q.execute();
    q.setText(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
    q.execute();
    q.setText(QStringLiteral("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:empresa); END;"));
    q.setFloat(QStringLiteral("empresa"), 1);
    q.execute();
    return database;
}

DemoRange busiestDemoLine()
{
    DemoRange range;
    range.to = QDate::currentDate();
    range.from = range.to.addDays(-30);
    db::Query q;
    q.setText(QStringLiteral("select t.id_linha_producao, count(*) amostras"
                             "  from zepra_pcp.pre_etiqueta p, zepra_pcp.tabela_pcp t"
                             " where t.id_tabela_pcp = p.id_tabela_pcp and p.amostra = 'S'"
                             "   and t.id_linha_producao <> :fixture"
                             " group by t.id_linha_producao order by 2 desc"));
    q.setFloat(QStringLiteral("fixture"), kFixtureLine);
    q.open();
    range.line = q.isEmpty() ? 0 : q.field(0).asFloat();
    return range;
}

} // namespace r212test
