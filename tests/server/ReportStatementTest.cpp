#include "ReportFixture.h"
#include "platform/db/CivilTime.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "reports/r212/ReportStatement.h"
#include <gtest/gtest.h>
#include <map>

using namespace server_test;

namespace {

struct Filter {
    QDateTime from = db::civilDateTime(fixtureDay1, QTime(0, 0));
    QDateTime to = db::civilDateTime(fixtureDay1, QTime(0, 0));
    double line = 1;
    double productionOrder = 0;
    double salesOrder = 0;
    QString product = QStringLiteral("0");
    QString withoutCollection = QStringLiteral("N");
};

using Row = std::map<QString, QVariant>;

class ReportStatement : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillReportFixture(t);
        d = t.connectAsModule();
    }

    void bind(db::Query& q, const Filter& f)
    {
        for (const QString& line : r212::reportStatementLines)
            q.addLine(line);
        q.setFloat(QStringLiteral("ID_ORDEM_VENDA"), f.salesOrder);
        q.setFloat(QStringLiteral("ID_TABELA_PCP"), f.productionOrder);
        q.setDate(QStringLiteral("DATA_INICIAL"), f.from);
        q.setDate(QStringLiteral("DATA_FINAL"), f.to);
        q.setString(QStringLiteral("CODIGO_PRODUTO"), f.product);
        q.setFloat(QStringLiteral("ID_LINHA_PRODUCAO"), f.line);
        q.setString(QStringLiteral("FILTRA_SEM_APONTAMENTO"), f.withoutCollection);
    }

    std::vector<Row> run(const Filter& f)
    {
        db::Query q(d->databaseName());
        bind(q, f);
        q.open();
        columns.clear();
        for (const auto& def : q.fieldDefs())
            columns << def.name;
        std::vector<Row> rows;
        for (; !q.eof(); q.next()) {
            Row r;
            for (int i = 0; i < q.fieldCount(); ++i)
                r[q.field(i).name()] = q.field(i).asVariant();
            rows.push_back(r);
        }
        return rows;
    }

    static std::vector<qint64> labels(const std::vector<Row>& rows)
    {
        std::vector<qint64> ids;
        for (const Row& r : rows)
            ids.push_back(r.at(QStringLiteral("ID_PRE_ETIQUETA")).toLongLong());
        return ids;
    }

    static const Row& label(const std::vector<Row>& rows, qint64 id)
    {
        for (const Row& r : rows)
            if (r.at(QStringLiteral("ID_PRE_ETIQUETA")).toLongLong() == id)
                return r;
        throw std::runtime_error("label not in the result");
    }

    ServerTestDatabase t;
    std::unique_ptr<db::Database> d;
    QStringList columns;
};

constexpr qint64 kLongId = 98765432109;

TEST_F(ReportStatement, SelectsTheSamplesOfTheFilterInLotAndSequenceOrder)
{
    const QDateTime day1 = db::civilDateTime(fixtureDay1, QTime(0, 0)), day2(fixtureDay2, QTime(0, 0));
    struct Case {
        const char* name;
        Filter filter;
        std::vector<qint64> expected;
    } cases[] = {
        {"one day, everything", {}, {101, 102, 104, 106, kLongId}},
        {"only without collection", {.withoutCollection = QStringLiteral("S")}, {102, 104, kLongId}},
        {"two days", {.to = day2}, {101, 102, 104, 106, kLongId, 108}},
        // The times of the bound dates do not count: whole days from the first to the last.
        {"dates with times", {.from = db::civilDateTime(fixtureDay1, QTime(10, 0)), .to = db::civilDateTime(fixtureDay1, QTime(15, 0))},
         {101, 102, 104, 106, kLongId}},
        {"second day only", {.from = day2, .to = day2}, {108}},
        {"product", {.to = day2, .product = QStringLiteral("123")}, {101, 102, 104, 108}},
        {"production order", {.to = day2, .productionOrder = 200}, {108}},
        {"sales order", {.to = day2, .salesOrder = 20}, {106, kLongId, 108}},
        {"sales order and product", {.to = day2, .salesOrder = 20, .product = QStringLiteral("123")}, {108}},
        {"other line", {.line = 2}, {109}},
        {"start after end", {.from = day2, .to = day1}, {}},
        {"unknown product", {.product = QStringLiteral("999")}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labels(run(c.filter)), c.expected) << c.name;
}

TEST_F(ReportStatement, GivesTheColumnsInTheirOrder)
{
    run({});
    const QStringList expected = {
        "SEQUENCIA_LOTE", "DATA_LOTE", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "SEQUENCIA_ETIQUETA",
        "ID_PRE_ETIQUETA", "ETIQUETA", "DATA_PRE_ETIQUETA", "USUARIO_PRE_ETIQUETA", "PESO_LIQUIDO",
        "DATA_COLETA_AMOSTRA", "USUARIO_COLETA_AMOSTRA", "NUMERO_CAIXA", "PESO", "FORMATACAO_LOTE",
        "P_OV", "P_TABELA_PCP", "P_PRODUTO", "P_LINHA_PRODUCAO", "ID_LOTE_SEPARACAO",
        "NUMERO_LOTE", "USUARIO", "P_DATA", "PESO_PRODUZIDO", "QUANTIDADE_TOTAL_LOTE", "DIFERENCA_PESO",
    };
    EXPECT_EQ(columns, expected);
}

TEST_F(ReportStatement, LotTotalsAreTheSumsOfTheSelectedRows)
{
    struct Case {
        const char* name;
        Filter filter;
        std::map<int, std::pair<double, int>> lots;   // lot -> net weight, count
    } cases[] = {
        {"all samples", {}, {{1, {60.75, 3}}, {2, {61.0, 2}}}},
        {"without collection", {.withoutCollection = QStringLiteral("S")}, {{1, {40.25, 2}}, {2, {31.0, 1}}}},
    };
    for (const auto& c : cases) {
        const auto rows = run(c.filter);
        std::map<int, std::pair<double, int>> summed;
        for (const Row& r : rows) {
            const int lot = r.at(QStringLiteral("ID_LOTE_SEPARACAO")).toInt();
            summed[lot].first += r.at(QStringLiteral("PESO_LIQUIDO")).toDouble();
            summed[lot].second += 1;
        }
        for (const Row& r : rows) {
            const int lot = r.at(QStringLiteral("ID_LOTE_SEPARACAO")).toInt();
            EXPECT_NEAR(r.at(QStringLiteral("PESO_PRODUZIDO")).toDouble(), summed[lot].first, 1e-9) << c.name;
            EXPECT_EQ(r.at(QStringLiteral("QUANTIDADE_TOTAL_LOTE")).toInt(), summed[lot].second) << c.name;
        }
        for (const auto& [lot, expected] : c.lots) {
            EXPECT_NEAR(summed[lot].first, expected.first, 1e-9) << c.name << " lot " << lot;
            EXPECT_EQ(summed[lot].second, expected.second) << c.name << " lot " << lot;
        }
    }
}

TEST_F(ReportStatement, InputLotBoxAndWeightDifference)
{
    const auto rows = run({});
    struct Case {
        qint64 label;
        QVariant box;
        QVariant weight;
        double difference;
    } cases[] = {
        {101, 9001, 20.0, 0.5},                       // heavier than its box
        {102, 9002, 19.75, -0.5},                     // lighter
        {104, QVariant(), QVariant(), 0.0},           // no automatic-production record at all
        {106, QVariant(), QVariant(), 0.0},           // a box, but of another product
        {kLongId, 9005, 31.0, 0.0},                   // same weight
    };
    for (const auto& c : cases) {
        const Row& r = label(rows, c.label);
        const QVariant box = r.at(QStringLiteral("NUMERO_CAIXA"));
        const QVariant weight = r.at(QStringLiteral("PESO"));
        EXPECT_EQ(box.isNull(), c.box.isNull()) << c.label;
        EXPECT_EQ(weight.isNull(), c.weight.isNull()) << c.label;
        if (!c.box.isNull()) {
            EXPECT_EQ(box.toLongLong(), c.box.toLongLong()) << c.label;
            EXPECT_DOUBLE_EQ(weight.toDouble(), c.weight.toDouble()) << c.label;
        }
        EXPECT_NEAR(r.at(QStringLiteral("DIFERENCA_PESO")).toDouble(), c.difference, 1e-9) << c.label;
    }
}

TEST_F(ReportStatement, TwoMatchingInputLotBoxesAreTheServersError)
{
    t.insert(QStringLiteral("INSERT INTO zepra_pcp.lote_entrada VALUES (5001, 9012, 1, 1000, 100, 20.1, ?1)"),
             {day(fixtureDay1)});
    db::Query q(d->databaseName());
    bind(q, {});
    try {
        q.open();
        q.fetchAll();
        FAIL() << "two boxes matched without an error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-01427"))) << e.message().toStdString();
    }
}

TEST_F(ReportStatement, RowValues)
{
    const auto rows = run({});
    const Row& first = label(rows, 101);
    EXPECT_EQ(first.at(QStringLiteral("ETIQUETA")).toString(), QStringLiteral("0000001230000000101"));
    EXPECT_EQ(first.at(QStringLiteral("DESCRICAO_PRODUTO")).toString(), QStringLiteral("123 Picanha"));
    EXPECT_EQ(first.at(QStringLiteral("DATA_LOTE")).toDateTime(), db::civilDateTime(fixtureDay1, QTime(0, 0)));
    EXPECT_EQ(first.at(QStringLiteral("DATA_COLETA_AMOSTRA")).toDateTime(), db::civilDateTime(fixtureDay1, QTime(9, 0)));
    EXPECT_EQ(first.at(QStringLiteral("USUARIO_COLETA_AMOSTRA")).toString(), QStringLiteral("CQ1"));
    EXPECT_EQ(first.at(QStringLiteral("USUARIO_PRE_ETIQUETA")).toString(), QStringLiteral("JSILVA"));
    EXPECT_EQ(first.at(QStringLiteral("USUARIO")).toString(), demoSettings().userName.trimmed().toUpper());
    EXPECT_EQ(first.at(QStringLiteral("SEQUENCIA_LOTE")).toInt(), 7);

    // Created at 23:59:59 on the last day of the range.
    EXPECT_EQ(label(rows, 104).at(QStringLiteral("DATA_PRE_ETIQUETA")).toDateTime(),
              db::civilDateTime(fixtureDay1, QTime(23, 59, 59)));
    EXPECT_TRUE(label(rows, 104).at(QStringLiteral("DATA_COLETA_AMOSTRA")).isNull());

    // Codes wider than their padding are cut: product to 9 characters, label to 10.
    EXPECT_EQ(label(rows, 106).at(QStringLiteral("ETIQUETA")).toString(), QStringLiteral("1234567890000000106"));
    EXPECT_EQ(label(rows, kLongId).at(QStringLiteral("ETIQUETA")).toString(), QStringLiteral("1234567899876543210"));

    // Lot 1's format is the highest over all of its labels (label 107 is no sample and was
    // made on another day for a sales order bound abroad); lot 2's longer code is written whole.
    EXPECT_EQ(first.at(QStringLiteral("FORMATACAO_LOTE")).toInt(), 4);
    EXPECT_EQ(first.at(QStringLiteral("NUMERO_LOTE")).toString(), QStringLiteral("123/01032024/0007"));
    EXPECT_EQ(label(rows, 106).at(QStringLiteral("NUMERO_LOTE")).toString(),
              QStringLiteral("12345678901/01032024/0001"));
}

TEST_F(ReportStatement, LotFormatFollowsTheDestination)
{
    // Without label 107 lot 1 only serves the domestic market.
    t.insert(QStringLiteral("DELETE FROM zepra_pcp.pre_etiqueta WHERE id_pre_etiqueta = 107"), {});
    const auto rows = run({});   // kept: the row is a reference into them
    const Row& r = label(rows, 101);
    EXPECT_EQ(r.at(QStringLiteral("FORMATACAO_LOTE")).toInt(), 1);
    EXPECT_EQ(r.at(QStringLiteral("NUMERO_LOTE")).toString(), QStringLiteral("L240301-0007"));
}

TEST_F(ReportStatement, HeaderTextsForChosenAndUnchosenFilters)
{
    struct Case {
        const char* name;
        Filter filter;
        const char* ov;
        const char* order;
        const char* product;
        const char* line;
        const char* dates;
    } cases[] = {
        {"nothing chosen", {}, "<Todas>", "<Todas>", "<Todos>", "1 - Desossa Teste", "01/03/2024 à 01/03/2024"},
        {"all chosen",
         {.to = db::civilDateTime(fixtureDay2, QTime(18, 0)), .productionOrder = 200, .salesOrder = 20,
          .product = QStringLiteral("123")},
         "20 - Pedido 20", "200 - OP 200", "123 - Picanha", "1 - Desossa Teste", "01/03/2024 à 02/03/2024"},
        {"other line", {.line = 2}, "<Todas>", "<Todas>", "<Todos>", "2 - Outra Linha", "01/03/2024 à 01/03/2024"},
    };
    for (const auto& c : cases) {
        const auto rows = run(c.filter);
        ASSERT_FALSE(rows.empty()) << c.name;
        for (const Row& r : rows) {
            EXPECT_EQ(r.at(QStringLiteral("P_OV")).toString(), QString::fromUtf8(c.ov)) << c.name;
            EXPECT_EQ(r.at(QStringLiteral("P_TABELA_PCP")).toString(), QString::fromUtf8(c.order)) << c.name;
            EXPECT_EQ(r.at(QStringLiteral("P_PRODUTO")).toString(), QString::fromUtf8(c.product)) << c.name;
            EXPECT_EQ(r.at(QStringLiteral("P_LINHA_PRODUCAO")).toString(), QString::fromUtf8(c.line)) << c.name;
            EXPECT_EQ(r.at(QStringLiteral("P_DATA")).toString(), QString::fromUtf8(c.dates)) << c.name;
        }
    }
}

} // namespace
