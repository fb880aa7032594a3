// The R212 report query, verbatim, through the embedded driver on a small fixture of the
// tables it reads: rows, order, outer join, single-row subqueries, totals and filters.
#include "ReportStatement.h"
#include "SqliteTestSupport.h"

using namespace sqlite_test;

namespace {

QDateTime at(int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 2, day), QTime(hour, minute, second));
}

class ReportQueryTest : public DriverTest {
protected:
    void prepareModel(ServerModel& model) override
    {
        // The lot number the server computes; here a visible function of its four inputs.
        model.addFunction(QStringLiteral("ZEPRA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE"), 4,
                          [](ServerSession&, const std::vector<QVariant>& a) {
                              return QVariant(QStringLiteral("L%1-%2-%3-%4")
                                                  .arg(a[3].toLongLong())
                                                  .arg(a[1].toString())
                                                  .arg(a[2].toLongLong())
                                                  .arg(qint64(a[0].toDouble())));
                          });
    }

    void SetUp() override
    {
        DriverTest::SetUp();
        const char* const schema[] = {
            "create table zepra_ven.produto (sequencial_produto number, codigo_produto varchar2(20), descricao varchar2(60))",
            "create table zepra_pcp.linha_producao (id_linha_producao number, descricao varchar2(60))",
            "create table zepra_pcp.tabela_pcp (id_tabela_pcp number, id_linha_producao number, descricao varchar2(60))",
            "create table zepra_ven.ordem_venda (id_ordem_venda number, descricao varchar2(60), id_destino_abate number)",
            "create table zepra_pec.destino_abate (id_destino_abate number, formatacao_lote number)",
            "create table zepra_pcp.item_tabela_pcp (id_item_tabela_pcp number, id_tabela_pcp number,"
            " sequencial_produto number, id_ordem_venda number)",
            "create table zepra_pcp.lote_separacao (id_lote_separacao number, sequencia_lote number, data_lote date,"
            " sequencial_produto number)",
            "create table zepra_pcp.pre_etiqueta (id_pre_etiqueta number, sequencial_produto number,"
            " id_lote_separacao number, id_tabela_pcp number, sequencia_etiqueta number, data_criacao date,"
            " usuario_criacao varchar2(30), peso_liquido number(10,3), data_coleta_amostra date,"
            " usuario_coleta_amostra varchar2(30), amostra char(1))",
            "create table zepra_pcp.producao_automatica (id_pre_etiqueta number, id_lote_entrada number)",
            "create table zepra_pcp.lote_entrada (id_lote_entrada number, sequencial_produto number,"
            " id_item_tabela_pcp number, id_tabela_pcp number, numero_caixa number, peso number(10,3))",
            "insert into zepra_ven.produto values (100, '501', 'Picanha')",
            "insert into zepra_ven.produto values (200, '502', 'Alcatra')",
            "insert into zepra_pcp.linha_producao values (1, 'Linha A')",
            "insert into zepra_pcp.linha_producao values (2, 'Linha B')",
            "insert into zepra_pcp.tabela_pcp values (10, 1, 'OP 10')",
            "insert into zepra_pcp.tabela_pcp values (20, 2, 'OP 20')",
            "insert into zepra_ven.ordem_venda values (7, 'OV 7', 1)",
            "insert into zepra_ven.ordem_venda values (8, 'OV 8', 2)",
            "insert into zepra_pec.destino_abate values (1, 3)",
            "insert into zepra_pec.destino_abate values (2, 5)",
            "insert into zepra_pcp.item_tabela_pcp values (1000, 10, 100, 7)",
            "insert into zepra_pcp.item_tabela_pcp values (1001, 10, 200, 8)",
            "insert into zepra_pcp.item_tabela_pcp values (2000, 20, 100, 7)",
            // A pre-label kept with no automatic-production record, one kept whose records
            // include one without an input lot, one dropped whose only record has an input lot.
            "insert into zepra_pcp.producao_automatica values (2, null)",
            "insert into zepra_pcp.producao_automatica values (2, 900)",
            "insert into zepra_pcp.producao_automatica values (3, 901)",
            "insert into zepra_pcp.lote_entrada values (900, 100, 1000, 10, 77, 11.25)",
            "insert into zepra_pcp.lote_entrada values (901, 100, 1000, 10, 78, 9)",
            // Same lot, but another product: not the pre-label's entry.
            "insert into zepra_pcp.lote_entrada values (900, 200, 1001, 10, 79, 1)",
        };
        for (const char* sql : schema)
            exec(QString::fromUtf8(sql));
        exec(QStringLiteral("insert into zepra_pcp.lote_separacao values (:id, :seq, :data, :prod)"),
             {number(QStringLiteral("id"), 50), number(QStringLiteral("seq"), 1), date(QStringLiteral("data"), at(5)),
              number(QStringLiteral("prod"), 100)});
        exec(QStringLiteral("insert into zepra_pcp.lote_separacao values (:id, :seq, :data, :prod)"),
             {number(QStringLiteral("id"), 51), number(QStringLiteral("seq"), 2), date(QStringLiteral("data"), at(5)),
              number(QStringLiteral("prod"), 200)});
        const struct {
            int id, product, lot, order, sequence;
            QDateTime created;
            double weight;
            QDateTime collected;
            const char* sample;
        } labels[] = {
            {1, 100, 50, 10, 1, at(1, 8), 10.5, {}, "S"},
            {2, 100, 50, 10, 2, at(5, 23, 59, 59), 12, {}, "S"},    // the final day's last second
            {3, 100, 50, 10, 3, at(3), 11, {}, "S"},                // its record has an input lot
            {4, 100, 50, 10, 4, at(3), 11, {}, "N"},                // not a sample
            {5, 200, 51, 10, 1, at(2), 8, at(3, 10), "S"},          // collected
            {6, 100, 50, 10, 5, at(6), 11, {}, "S"},                // after the final day
            {7, 100, 52, 20, 1, at(3), 11, {}, "S"},                // another line
            {8, 100, 50, 10, 6, QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)), 11, {}, "S"},
        };
        for (const auto& l : labels)
            exec(QStringLiteral("insert into zepra_pcp.pre_etiqueta values (:id, :prod, :lot, :ord, :seq, :created,"
                                " 'OPERADOR', :peso, :collected, decode(:collected, null, null, 'ANA'), :amostra)"),
                 {number(QStringLiteral("id"), l.id), number(QStringLiteral("prod"), l.product),
                  number(QStringLiteral("lot"), l.lot), number(QStringLiteral("ord"), l.order),
                  number(QStringLiteral("seq"), l.sequence), date(QStringLiteral("created"), l.created),
                  number(QStringLiteral("peso"), l.weight), date(QStringLiteral("collected"), l.collected),
                  text(QStringLiteral("amostra"), QString::fromLatin1(l.sample))});
    }

    // The seven parameters as the filter window binds them; the dates carry a time of day
    // that the query cuts off.
    std::unique_ptr<db::Cursor> run(double order = 0, double productionOrder = 0, const QString& product = QStringLiteral("0"),
                                    const QString& withoutCollection = QStringLiteral("N"))
    {
        return conn().open(test_fixture::reportStatement(),
                           {number(QStringLiteral("id_ordem_venda"), order),
                            number(QStringLiteral("id_tabela_pcp"), productionOrder),
                            date(QStringLiteral("data_inicial"), at(1, 14, 30)),
                            date(QStringLiteral("data_final"), at(5, 9, 15)),
                            text(QStringLiteral("codigo_produto"), product),
                            number(QStringLiteral("id_linha_producao"), 1),
                            text(QStringLiteral("filtra_sem_apontamento"), withoutCollection)});
    }

    // Column values by name, one map per row.
    std::vector<std::map<QString, QVariant>> fetch(db::Cursor& cursor)
    {
        std::vector<std::map<QString, QVariant>> out;
        Row row;
        while (fetchRow(cursor, row)) {
            std::map<QString, QVariant> named;
            for (size_t i = 0; i < row.size(); ++i)
                named[cursor.fields()[i].name] = row[i];
            out.push_back(named);
        }
        return out;
    }

    QString column(const std::vector<std::map<QString, QVariant>>& rows, const char* name)
    {
        QStringList values;
        for (const auto& r : rows)
            values << show(r.at(QString::fromLatin1(name)));
        return values.join(QLatin1Char(';'));
    }
};

} // namespace

TEST_F(ReportQueryTest, SelectsTheSamplesOfTheLineAndRangeInLotOrder)
{
    auto cursor = run();
    const auto& f = cursor->fields();
    ASSERT_EQ(f.size(), 26u);
    const char* const names[] = {"SEQUENCIA_LOTE", "DATA_LOTE", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO",
                                 "SEQUENCIA_ETIQUETA", "ID_PRE_ETIQUETA", "ETIQUETA", "DATA_PRE_ETIQUETA",
                                 "USUARIO_PRE_ETIQUETA", "PESO_LIQUIDO", "DATA_COLETA_AMOSTRA", "USUARIO_COLETA_AMOSTRA",
                                 "NUMERO_CAIXA", "PESO", "FORMATACAO_LOTE", "P_OV", "P_TABELA_PCP", "P_PRODUTO",
                                 "P_LINHA_PRODUCAO", "ID_LOTE_SEPARACAO", "NUMERO_LOTE", "USUARIO", "P_DATA",
                                 "PESO_PRODUZIDO", "QUANTIDADE_TOTAL_LOTE", "DIFERENCA_PESO"};
    for (size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ(f[i].name, QString::fromLatin1(names[i]));
    EXPECT_EQ(f[7].type, db::FieldType::DateTime);
    EXPECT_EQ(f[10].type, db::FieldType::DateTime);
    EXPECT_EQ(f[9].type, db::FieldType::Float);

    const auto rows = fetch(*cursor);
    // Pre-label 1 has no automatic-production record and is kept; 2 was created at 23:59:59
    // on the final day; 3's only record has an input lot; 4 is no sample; 6 to 8 lie outside.
    EXPECT_EQ(column(rows, "ID_PRE_ETIQUETA"), QStringLiteral("1;2;5"));
    EXPECT_EQ(column(rows, "ETIQUETA"),
              QStringLiteral("0000005010000000001;0000005010000000002;0000005020000000005"));
    EXPECT_EQ(column(rows, "DATA_PRE_ETIQUETA"),
              QStringLiteral("2024-02-01 08:00:00;2024-02-05 23:59:59;2024-02-02 00:00:00"));
    EXPECT_EQ(column(rows, "DESCRICAO_PRODUTO"), QStringLiteral("501 Picanha;501 Picanha;502 Alcatra"));
    EXPECT_EQ(column(rows, "NUMERO_CAIXA"), QStringLiteral("NULL;77;NULL"));
    EXPECT_EQ(column(rows, "PESO"), QStringLiteral("NULL;11.25;NULL"));
    EXPECT_EQ(column(rows, "DIFERENCA_PESO"), QStringLiteral("0;0.75;0"));
    EXPECT_EQ(column(rows, "PESO_PRODUZIDO"), QStringLiteral("22.5;22.5;8"));
    EXPECT_EQ(column(rows, "QUANTIDADE_TOTAL_LOTE"), QStringLiteral("2;2;1"));
    EXPECT_EQ(column(rows, "FORMATACAO_LOTE"), QStringLiteral("3;3;5"));
    EXPECT_EQ(column(rows, "NUMERO_LOTE"), QStringLiteral("L3-501-1-19758;L3-501-1-19758;L5-502-2-19758"));
    EXPECT_EQ(column(rows, "DATA_COLETA_AMOSTRA"), QStringLiteral("NULL;NULL;2024-02-03 10:00:00"));
    EXPECT_EQ(column(rows, "USUARIO_COLETA_AMOSTRA"), QStringLiteral("NULL;NULL;ANA"));
    EXPECT_EQ(column(rows, "P_DATA"), QStringLiteral("01/02/2024 à 05/02/2024;01/02/2024 à 05/02/2024;"
                                                     "01/02/2024 à 05/02/2024"));
    EXPECT_EQ(column(rows, "USUARIO"), QStringLiteral("TESTER;TESTER;TESTER"));
    EXPECT_EQ(column(rows, "P_OV"), QStringLiteral("<Todas>;<Todas>;<Todas>"));
    EXPECT_EQ(column(rows, "P_TABELA_PCP"), QStringLiteral("<Todas>;<Todas>;<Todas>"));
    EXPECT_EQ(column(rows, "P_PRODUTO"), QStringLiteral("<Todos>;<Todos>;<Todos>"));
    EXPECT_EQ(column(rows, "P_LINHA_PRODUCAO"), QStringLiteral("1 - Linha A;1 - Linha A;1 - Linha A"));
}

TEST_F(ReportQueryTest, FiltersNarrowTheRowsAndNameTheChoiceInTheHeader)
{
    auto withoutCollection = fetch(*run(0, 0, QStringLiteral("0"), QStringLiteral("S")));
    EXPECT_EQ(column(withoutCollection, "ID_PRE_ETIQUETA"), QStringLiteral("1;2"));

    auto product = fetch(*run(0, 0, QStringLiteral("502")));
    EXPECT_EQ(column(product, "ID_PRE_ETIQUETA"), QStringLiteral("5"));
    EXPECT_EQ(column(product, "P_PRODUTO"), QStringLiteral("502 - Alcatra"));

    auto order = fetch(*run(8, 10));
    EXPECT_EQ(column(order, "ID_PRE_ETIQUETA"), QStringLiteral("5"));
    EXPECT_EQ(column(order, "P_OV"), QStringLiteral("8 - OV 8"));
    EXPECT_EQ(column(order, "P_TABELA_PCP"), QStringLiteral("10 - OP 10"));

    EXPECT_TRUE(fetch(*run(0, 20)).empty());
}

TEST_F(ReportQueryTest, TwoMatchingInputLotEntriesAreOraclesError)
{
    exec(QStringLiteral("insert into zepra_pcp.producao_automatica values (2, 902)"));
    exec(QStringLiteral("insert into zepra_pcp.lote_entrada values (902, 100, 1000, 10, 80, 5)"));
    const QString error = errorOf([&] { fetch(*run()); });
    EXPECT_EQ(error, QStringLiteral("ORA-01427: single-row subquery returns more than one row"));
}
