#include "ReportFixture.h"

namespace server_test {

void fillReportFixture(ServerTestDatabase& t)
{
    const QDate d1 = fixtureDay1, d2 = fixtureDay2;
    auto at = [](const QDate& d, int h, int m, int s = 0) { return day(d, QTime(h, m, s)); };
    const QVariant null;

    t.insert(QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Teste')"), {});
    t.insert(QStringLiteral("INSERT INTO zepra_pcp.linha_producao VALUES (1, 1, 'Desossa Teste', 1, 'D'), "
                            "(2, 1, 'Outra Linha', 1, 'D')"), {});
    t.insert(QStringLiteral("INSERT INTO zepra_ven.produto (sequencial_produto, codigo_produto, descricao, "
                            "utiliza_pre_pesagem) VALUES (1, '123', 'Picanha', 1), (2, '12345678901', 'Acém Especial', 1), "
                            "(3, '777', 'Fraldinha', 1)"), {});
    t.insert(QStringLiteral("INSERT INTO zepra_pec.destino_abate VALUES (1, 'Mercado Interno', 1), (4, 'Exportação', 4)"), {});
    for (const auto& [id, dest] : {std::pair{10, 1}, std::pair{20, 4}})
        t.insert(QStringLiteral("INSERT INTO zepra_ven.ordem_venda VALUES (?1, 1, ?2, ?3, ?4)"),
                 {id, QStringLiteral("Pedido %1").arg(id), dest, day(d1)});
    struct Order { int id, line; QDate date; };
    for (const Order& o : {Order{100, 1, d1}, Order{200, 1, d2}, Order{300, 2, d1}})
        t.insert(QStringLiteral("INSERT INTO zepra_pcp.tabela_pcp VALUES (?1, 1, ?2, ?3, ?4)"),
                 {o.id, o.line, QStringLiteral("OP %1").arg(o.id), day(o.date)});
    struct Item { int id, order, product, sales; };
    for (const Item& i : {Item{1000, 100, 1, 10}, Item{1001, 100, 2, 20}, Item{2000, 200, 1, 20}, Item{3000, 300, 1, 10}})
        t.insert(QStringLiteral("INSERT INTO zepra_pcp.item_tabela_pcp VALUES (?1, ?2, ?3, ?4, 0)"),
                 {i.id, i.order, i.product, i.sales});
    struct Lot { int id, product; QDate date; int sequence; };
    for (const Lot& l : {Lot{1, 1, d1, 7}, Lot{2, 2, d1, 1}, Lot{3, 1, d2, 2}, Lot{4, 1, d1, 9}})
        t.insert(QStringLiteral("INSERT INTO zepra_pcp.lote_separacao VALUES (?1, 1, ?2, ?3, ?4)"),
                 {l.id, l.product, day(l.date), l.sequence});

    const QString label = QStringLiteral(
        "INSERT INTO zepra_pcp.pre_etiqueta VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    const QVariantList labels[] = {
        {101, 1, 1, 1, 100, "S", at(d1, 8, 0), "JSILVA", 20.5, at(d1, 9, 0), "CQ1"},
        {102, 1, 2, 1, 100, "S", at(d1, 9, 0), "JSILVA", 19.25, null, null},
        {103, 1, 3, 1, 100, "N", at(d1, 9, 30), "JSILVA", 22.0, null, null},
        {104, 1, 4, 1, 100, "S", at(d1, 23, 59, 59), "MSOUZA", 21.0, null, null},
        {105, 1, 5, 1, 100, "S", at(d1, 10, 0), "MSOUZA", 18.0, null, null},
        // Not a sample, made for order 200: its sales order's destination sets lot 1's format.
        {107, 1, 6, 1, 200, "N", at(d2, 7, 0), "MSOUZA", 20.0, null, null},
        {106, 2, 1, 2, 100, "S", at(d1, 10, 30), "JSILVA", 30.0, at(d1, 11, 0), "CQ2"},
        {qint64(98765432109), 2, 2, 2, 100, "S", at(d1, 11, 0), "JSILVA", 31.0, null, null},
        {108, 3, 1, 1, 200, "S", at(d2, 0, 0), "JSILVA", 18.0, null, null},
        {109, 4, 1, 1, 300, "S", at(d1, 12, 0), "JSILVA", 19.0, null, null},
    };
    for (const QVariantList& row : labels)
        t.insert(label, row);

    const QString record = QStringLiteral("INSERT INTO zepra_pcp.producao_automatica VALUES (?1, ?2, ?3, ?4, 'AUTO')");
    const QVariantList records[] = {
        {1, 101, null},  {2, 101, 5001},  {3, 102, null}, {4, 102, 5002},
        {5, 105, 5003},  // only a record with an input lot: left out of the report
        {6, 106, null},  {7, 106, 5004},  {8, qint64(98765432109), null}, {9, qint64(98765432109), 5005},
        {10, 108, null}, {11, 109, null}, {12, 103, null},
    };
    for (QVariantList row : records) {
        row << day(d1);
        t.insert(record, row);
    }

    const QString entry = QStringLiteral("INSERT INTO zepra_pcp.lote_entrada VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    const QVariantList entries[] = {
        {5001, 9001, 1, 1000, 100, 20.0},
        {5001, 9011, 2, 1001, 100, 28.0},   // another product in the same input lot
        {5002, 9002, 1, 1000, 100, 19.75},
        {5003, 9003, 1, 1000, 100, 18.0},
        {5004, 9004, 1, 1000, 100, 25.0},   // not the product of label 106
        {5005, 9005, 2, 1001, 100, 31.0},
    };
    for (QVariantList row : entries) {
        row << day(d1);
        t.insert(entry, row);
    }
}

} // namespace server_test
