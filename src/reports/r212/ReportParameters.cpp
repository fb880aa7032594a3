#include "ReportParameters.h"
#include "platform/db/CivilTime.h"
#include "platform/db/Query.h"

namespace r212 {

void bindReportParameters(db::Query& query, const ReportParameters& values)
{
    query.setFloat(QStringLiteral("ID_ORDEM_VENDA"), values.idOrdemVenda);
    query.setFloat(QStringLiteral("ID_TABELA_PCP"), values.idTabelaPcp);
    query.setDate(QStringLiteral("DATA_INICIAL"), db::civilDateTime(values.dataInicial));
    query.setDate(QStringLiteral("DATA_FINAL"), db::civilDateTime(values.dataFinal));
    query.setString(QStringLiteral("CODIGO_PRODUTO"), values.codigoProduto);
    query.setFloat(QStringLiteral("ID_LINHA_PRODUCAO"), values.idLinhaProducao);
    query.setString(QStringLiteral("FILTRA_SEM_APONTAMENTO"),
                    values.semApontamentoColeta ? QStringLiteral("S") : QStringLiteral("N"));
}

} // namespace r212
