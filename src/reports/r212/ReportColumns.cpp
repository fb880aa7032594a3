#include "ReportColumns.h"

namespace r212 {

const std::vector<ReportColumn>& reportColumns()
{
    using report::TotalKind;
    constexpr Qt::Alignment L = Qt::AlignLeft;
    constexpr Qt::Alignment R = Qt::AlignRight;
    static const std::vector<ReportColumn> columns = {
        {QStringLiteral("Sequência"), 0.0, 12.4, R, QStringLiteral("SEQUENCIA_ETIQUETA"), 2.1, 10.3, R, {}, {}},
        {QStringLiteral("Pré-Etiqueta"), 13.2, 23.6, L, QStringLiteral("ETIQUETA"), 13.2, 27.3, L, {},
         ColumnTotal{TotalKind::Count, kCountFormat, 23.6, 12.7, 23.6, 12.7}},
        {QStringLiteral("Data Pré-Etiqueta"), 41.8, 23.8, L, QStringLiteral("DATA_PRE_ETIQUETA"), 41.8, 23.8, L, {}, {}},
        {QStringLiteral("Usuário"), 65.9, 16.9, L, QStringLiteral("USUARIO_PRE_ETIQUETA"), 65.9, 14.0, L, {}, {}},
        {QStringLiteral("Peso"), 86.2, 10.3, R, QStringLiteral("PESO_LIQUIDO"), 81.2, 15.3, R, kWeightFormat,
         ColumnTotal{TotalKind::Sum, kWeightFormat, 78.3, 18.3, 78.3, 18.3}},
        {QStringLiteral("Data Apontamento Coleta"), 98.7, 30.7, L, QStringLiteral("DATA_COLETA_AMOSTRA"), 98.7, 28.0, L,
         {}, {}},
        {QStringLiteral("Usuário Coleta"), 130.7, 18.5, L, QStringLiteral("USUARIO_COLETA_AMOSTRA"), 130.7, 18.5, L, {},
         {}},
        {QStringLiteral("Testeira"), 150.3, 17.5, L, QStringLiteral("NUMERO_CAIXA"), 150.3, 18.5, L, {}, {}},
        {QStringLiteral("Peso"), 168.5, 14.3, R, QStringLiteral("PESO"), 167.2, 15.6, R, kWeightFormat,
         ColumnTotal{TotalKind::Sum, kWeightFormat, 158.0, 24.9, 158.0, 24.9}},
        {QStringLiteral("Dif."), 190.8, 6.3, R, QStringLiteral("DIFERENCA_PESO"), 183.9, 13.2, R, kWeightFormat,
         ColumnTotal{TotalKind::Sum, kWeightFormat, 185.2, 11.9, 183.4, 13.8}},
    };
    return columns;
}

} // namespace r212
