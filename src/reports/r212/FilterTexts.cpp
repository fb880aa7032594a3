#include "FilterTexts.h"
#include "FilterChecks.h"
#include "session/U_ZEPRA.h"

namespace r212 {

namespace {

const QString kAll = QStringLiteral("<Todas>");

QString described(const QString& key, const QVariant& description)
{
    return description.isNull() ? key : key + QStringLiteral(" - ") + description.toString();
}

QString described(const QString& table, const QString& keyColumn, double key)
{
    return described(wholeNumber(key), BuscaValor(table, QStringLiteral("DESCRICAO"), keyColumn, QString(), key));
}

} // namespace

FilterTexts filterTexts(const ReportParameters& values)
{
    FilterTexts texts;
    texts.linhaProducao =
        described(QStringLiteral("ZEPRA_PCP.LINHA_PRODUCAO"), QStringLiteral("ID_LINHA_PRODUCAO"), values.idLinhaProducao);
    texts.data = values.dataInicial.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                 + values.dataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    texts.tabelaPcp = values.idTabelaPcp == 0
                          ? kAll
                          : described(QStringLiteral("ZEPRA_PCP.TABELA_PCP"), QStringLiteral("ID_TABELA_PCP"), values.idTabelaPcp);
    texts.ordemVenda = values.idOrdemVenda == 0
                           ? kAll
                           : described(QStringLiteral("ZEPRA_VEN.ORDEM_VENDA"), QStringLiteral("ID_ORDEM_VENDA"), values.idOrdemVenda);
    texts.produto = values.codigoProduto == QLatin1String("0")
                        ? QStringLiteral("<Todos>")
                        : described(values.codigoProduto,
                                    BuscaValor(QStringLiteral("ZEPRA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("CODIGO_PRODUTO"), QString(), values.codigoProduto));
    return texts;
}

} // namespace r212
