#pragma once
#include <QDate>
#include <QString>

namespace db {
class Query;
}

namespace r212 {

// The seven filter values of the report query. 0 (orders) and "0" (product) mean all.
struct ReportParameters {
    QDate dataInicial;
    QDate dataFinal;
    double idOrdemVenda = 0.0;
    double idTabelaPcp = 0.0;
    QString codigoProduto = QStringLiteral("0");
    double idLinhaProducao = 0.0;
    bool semApontamentoColeta = false;   // only samples without a collection record
};

// Binds the values to the query's parameters, each name once for all its places.
void bindReportParameters(db::Query& query, const ReportParameters& values);

} // namespace r212
