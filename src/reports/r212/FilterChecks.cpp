#include "FilterChecks.h"
#include "platform/db/FormatSettings.h"
#include "session/U_ZEPRA.h"

namespace r212 {

QString productionLineStatement()
{
    return QStringLiteral("select /*PRG#8425*/ *\n"
                          " from(\n"
                          "select l.id_linha_producao,\n"
                          "       l.codigo_empresa,\n"
                          "       l.descricao descricao,\n"
                          "       decode(l.codigo_empresa, ZEPRA.PKG_ZEPRA.Get_Empresa, 1, 2) campo_ordem\n"
                          "from zepra_pcp.linha_producao l,\n"
                          "     zepra_fis.empresa e\n"
                          "where l.codigo_empresa = e.codigo_empresa\n"
                          "  AND l.Ativa=1\n"
                          "  and l.tipo_processo = 'D'\n"
                          "  AND ZEPRA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1\n"
                          ")order by campo_ordem, descricao");
}

QString quotedDate(const QDate& day)
{
    QString text = db::FormatSettings::dateToText(day);
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString wholeNumber(double value) { return QString::number(static_cast<qlonglong>(value)); }

QVariant productionOrderDescription(double order, const QDate& from, const QDate& to, double line)
{
    const QString condition = QStringLiteral("data_programacao  between ") + quotedDate(from) + QStringLiteral("  and ")
                              + quotedDate(to) + QStringLiteral("  and id_linha_producao = ") + wholeNumber(line);
    return BuscaValor(QStringLiteral("ZEPRA_PCP.TABELA_PCP"), QStringLiteral("DESCRICAO"),
                      QStringLiteral("ID_TABELA_PCP"), condition, order);
}

QVariant salesOrderDescription(double salesOrder, double productionOrder, const QDate& from, const QDate& to,
                               double line)
{
    const QString order = wholeNumber(productionOrder);
    const QString condition = QStringLiteral("IT.ID_ORDEM_VENDA = OV.ID_ORDEM_VENDA AND IT.ID_TABELA_PCP = T.ID_TABELA_PCP"
                                             " AND T.ID_TABELA_PCP = DECODE(%1, 0, T.ID_TABELA_PCP, %1)"
                                             " AND t.id_linha_producao = %2"
                                             " AND t.data_programacao between %3 and %4")
                                  .arg(order, wholeNumber(line), quotedDate(from), quotedDate(to));
    return BuscaValor(QStringLiteral("ZEPRA_VEN.ORDEM_VENDA OV , ZEPRA_PCP.TABELA_PCP T , ZEPRA_PCP.ITEM_TABELA_PCP IT "),
                      QStringLiteral("OV.DESCRICAO"), QStringLiteral("OV.ID_ORDEM_VENDA"), condition, salesOrder);
}

QVariant productDescription(const QString& code)
{
    return BuscaValor(QStringLiteral("ZEPRA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"),
                      QStringLiteral("utiliza_pre_pesagem = 1 "), code);
}

} // namespace r212
