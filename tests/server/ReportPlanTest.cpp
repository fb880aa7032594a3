// The report's rows do not hang on the plan SQLite makes of its statement: with the suite's
// indexes and statistics, and with none of them, the demo plant gives the same rows in the same
// order, every column alike.
#include "ServerTestDatabase.h"
#include "platform/db/CivilTime.h"
#include "platform/db/Query.h"
#include "reports/r212/ReportStatement.h"
#include "server/DemoGenerator.h"
#include "server/DirectDatabase.h"
#include "server/Schema.h"
#include "server/SuiteServer.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace server_test;

namespace {

const QDate kPlanLastDay(2024, 3, 15);
constexpr double kPlanLine = 1;

struct PlanFilter {
    const char* name;
    int days = 7;                     // up to the last day
    double productionOrder = 0;
    double salesOrder = 0;
    QString product = QStringLiteral("0");
    QString withoutCollection = QStringLiteral("N");
    double line = kPlanLine;
};

// Every row as the text of its columns, in the statement's order.
QStringList planReportRows(const QString& database, const PlanFilter& f)
{
    db::Query q(database);
    for (const QString& line : r212::reportStatementLines)
        q.addLine(line);
    q.setFloat(QStringLiteral("ID_ORDEM_VENDA"), f.salesOrder);
    q.setFloat(QStringLiteral("ID_TABELA_PCP"), f.productionOrder);
    q.setDate(QStringLiteral("DATA_INICIAL"), db::civilDateTime(kPlanLastDay.addDays(1 - f.days), QTime(0, 0)));
    q.setDate(QStringLiteral("DATA_FINAL"), db::civilDateTime(kPlanLastDay, QTime(0, 0)));
    q.setString(QStringLiteral("CODIGO_PRODUTO"), f.product);
    q.setFloat(QStringLiteral("ID_LINHA_PRODUCAO"), f.line);
    q.setString(QStringLiteral("FILTRA_SEM_APONTAMENTO"), f.withoutCollection);
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << q.field(i).asVariant().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// The suite's own indexes and every statistic gone: SQLite plans from the tables alone.
void dropIndexesAndStatistics(server::DirectDatabase& db)
{
    static const QRegularExpression name(QStringLiteral("INDEX (\\S+) ON"));
    for (const QString& statement : server::indexStatements())
        db.exec(QStringLiteral("DROP INDEX ") + name.match(statement).captured(1));
    for (const QString& schema : server::suiteSchemas())
        db.exec(QStringLiteral("DELETE FROM %1.sqlite_stat1").arg(schema));
}

TEST(ReportPlan, SameRowsInTheSameOrderWithAndWithoutTheIndexes)
{
    server::registerSuiteServer();
    QTemporaryDir dir;
    server::DemoOptions o;
    o.preLabels = 6000;
    o.lastDay = kPlanLastDay;
    o.passwordIterations = 1000;
    server::generateDemoDatabase(dir.path(), o, demoSettings());
    const auto& s = demoSettings();

    // An order, a sales order and a product of the line's last week, for the filters that name one.
    server::DirectDatabase direct(dir.path(), server::suiteSchemas());
    double order = 0, sales = 0;
    QString product;
    {
        server::Statement item(direct.handle(), QStringLiteral(
            "SELECT t.id_tabela_pcp, i.id_ordem_venda, p.codigo_produto FROM zepra_pcp.tabela_pcp t "
            "JOIN zepra_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp "
            "JOIN zepra_ven.produto p ON p.sequencial_produto = i.sequencial_produto "
            "WHERE t.id_linha_producao = 1 ORDER BY t.data_programacao DESC, i.id_item_tabela_pcp LIMIT 1"));
        ASSERT_TRUE(item.step());
        order = item.column(0).toDouble();
        sales = item.column(1).toDouble();
        product = item.column(2).toString();
    }

    const PlanFilter filters[] = {
        {"one day", 1},
        {"one week"},
        {"the whole month", 30},
        {"samples not collected", 7, 0, 0, QStringLiteral("0"), QStringLiteral("S")},
        {"one production order", 7, order},
        {"one sales order", 7, 0, sales},
        {"one product", 7, 0, 0, product},
        {"another line", 7, 0, 0, QStringLiteral("0"), QStringLiteral("N"), 2},
    };
    std::vector<QStringList> indexed;
    {
        auto d = connectAsModule(dir.path(), s.userName, s.password, 1);
        for (const PlanFilter& f : filters) {
            indexed.push_back(planReportRows(d->databaseName(), f));
            EXPECT_FALSE(indexed.back().isEmpty()) << f.name;
        }
    }
    dropIndexesAndStatistics(direct);
    auto bare = connectAsModule(dir.path(), s.userName, s.password, 1);
    for (size_t i = 0; i < std::size(filters); ++i)
        EXPECT_EQ(planReportRows(bare->databaseName(), filters[i]), indexed[i]) << filters[i].name;
}

} // namespace
