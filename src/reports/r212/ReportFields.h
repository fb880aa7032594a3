#pragma once
#include <QStringList>

namespace r212 {

// The fields of the report's data pipeline, named as the report query's columns and in the
// query's order.
inline const QStringList reportFieldNames = {
    QStringLiteral("SEQUENCIA_LOTE"),
    QStringLiteral("DATA_LOTE"),
    QStringLiteral("CODIGO_PRODUTO"),
    QStringLiteral("DESCRICAO_PRODUTO"),
    QStringLiteral("SEQUENCIA_ETIQUETA"),
    QStringLiteral("ID_PRE_ETIQUETA"),
    QStringLiteral("ETIQUETA"),
    QStringLiteral("DATA_PRE_ETIQUETA"),
    QStringLiteral("USUARIO_PRE_ETIQUETA"),
    QStringLiteral("PESO_LIQUIDO"),
    QStringLiteral("DATA_COLETA_AMOSTRA"),
    QStringLiteral("USUARIO_COLETA_AMOSTRA"),
    QStringLiteral("NUMERO_CAIXA"),
    QStringLiteral("PESO"),
    QStringLiteral("FORMATACAO_LOTE"),
    QStringLiteral("P_OV"),
    QStringLiteral("P_TABELA_PCP"),
    QStringLiteral("P_PRODUTO"),
    QStringLiteral("P_LINHA_PRODUCAO"),
    QStringLiteral("ID_LOTE_SEPARACAO"),
    QStringLiteral("NUMERO_LOTE"),
    QStringLiteral("USUARIO"),
    QStringLiteral("P_DATA"),
    QStringLiteral("PESO_PRODUZIDO"),
    QStringLiteral("QUANTIDADE_TOTAL_LOTE"),
    QStringLiteral("DIFERENCA_PESO"),
};

} // namespace r212
