#include "SyntheticSamples.h"
#include "platform/db/oracle/OracleDate.h"
#include "reports/r212/ReportFields.h"

namespace r212bench {
namespace {

enum Field {
    SEQUENCIA_LOTE, DATA_LOTE, CODIGO_PRODUTO, DESCRICAO_PRODUTO, SEQUENCIA_ETIQUETA, ID_PRE_ETIQUETA, ETIQUETA,
    DATA_PRE_ETIQUETA, USUARIO_PRE_ETIQUETA, PESO_LIQUIDO, DATA_COLETA_AMOSTRA, USUARIO_COLETA_AMOSTRA, NUMERO_CAIXA,
    PESO, FORMATACAO_LOTE, P_OV, P_TABELA_PCP, P_PRODUTO, P_LINHA_PRODUCAO, ID_LOTE_SEPARACAO, NUMERO_LOTE, USUARIO,
    P_DATA, PESO_PRODUZIDO, QUANTIDADE_TOTAL_LOTE, DIFERENCA_PESO,
};

const char* const kProducts[] = {"10101 Picanha bovina resfriada", "10204 Contrafilé bovino resfriado",
                                 "10311 Alcatra completa congelada", "10422 Fraldinha resfriada",
                                 "10530 Maminha da alcatra", "10645 Costela janela congelada"};
const char* const kLabelers[] = {"BAL01", "BAL02", "JSILVA", "MSOUZA"};
const char* const kCollectors[] = {"QUALIDADE1", "QUALIDADE2", "CQ.ANA"};

} // namespace

SyntheticSamples::SyntheticSamples(int rows, quint64 seed)
    : rows_(rows),
      seed_(seed),
      day_(db::sqlite::toDayCount(QDateTime(QDate(2024, 3, 15), QTime(0, 0)))),
      line_(QStringLiteral("3 - Desossa Bovinos")),
      dates_(QStringLiteral("01/03/2024 à 31/03/2024")),
      all_(QStringLiteral("<Todas>")),
      allMale_(QStringLiteral("<Todos>")),
      user_(QStringLiteral("SUPERVISOR"))
{
    // Lot sizes and the lots' net sums up front, as the query's window sums are.
    for (int first = 0, lot = 0; first < rows_; ++lot) {
        const int size = std::min(rows_ - first, 5 + static_cast<int>(mix(lot, 1) % 56));
        Lot l{first, size, 0.0};
        for (int r = first; r < first + size; ++r)
            l.netSum += 15.0 + static_cast<double>(mix(r, 2) % 15000) / 1000.0;
        lots_.push_back(l);
        first += size;
    }
}

quint64 SyntheticSamples::mix(quint64 a, quint64 b) const
{
    quint64 x = a * 0x9E3779B97F4A7C15ull + b * 0xC2B2AE3D27D4EB4Full + seed_;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x;
}

QDateTime SyntheticSamples::at(qint64 secondsIntoDay) const
{
    return db::sqlite::fromDayCount(day_ + double(secondsIntoDay) / 86400.0);
}

QStringList SyntheticSamples::fieldNames() const { return r212::reportFieldNames; }

void SyntheticSamples::rewind()
{
    row_ = -1;
    lot_ = 0;
}

bool SyntheticSamples::next()
{
    if (row_ + 1 >= rows_)
        return false;
    ++row_;
    while (row_ >= lots_[lot_].firstRow + lots_[lot_].size)
        ++lot_;
    return true;
}

QVariant SyntheticSamples::value(int field) const
{
    const Lot& lot = lots_[lot_];
    const auto r = static_cast<quint64>(row_);
    const qint64 lotId = 500000 + static_cast<qint64>(lot_);
    const int product = static_cast<int>(mix(lot_, 3) % std::size(kProducts));
    const double net = 15.0 + static_cast<double>(mix(r, 2) % 15000) / 1000.0;
    const bool traced = mix(r, 4) % 10 < 7;
    const bool collected = mix(r, 5) % 10 < 6;
    const double weight = net + (static_cast<double>(mix(r, 6) % 2001) - 1000.0) / 1000.0;
    switch (field) {
    case SEQUENCIA_LOTE:
        return qlonglong(1 + lot_ % 40);
    case DATA_LOTE:
        return at(0);
    case CODIGO_PRODUTO:
        return QString::fromLatin1(kProducts[product], 5);
    case DESCRICAO_PRODUTO:
        return QString::fromUtf8(kProducts[product]);
    case SEQUENCIA_ETIQUETA:
        return qlonglong(row_ - lot.firstRow + 1);
    case ID_PRE_ETIQUETA:
        return qlonglong(1000000 + row_);
    case ETIQUETA:
        return QStringLiteral("0000%1%2").arg(QLatin1String(kProducts[product], 5)).arg(1000000 + row_, 10, 10, QChar(u'0'));
    case DATA_PRE_ETIQUETA:
        return at(6 * 3600 + static_cast<qint64>(r % 40000));
    case USUARIO_PRE_ETIQUETA:
        return QString::fromLatin1(kLabelers[mix(r, 7) % std::size(kLabelers)]);
    case PESO_LIQUIDO:
        return net;
    case DATA_COLETA_AMOSTRA:
        return collected ? QVariant(at(7 * 3600 + static_cast<qint64>(r % 40000))) : QVariant();
    case USUARIO_COLETA_AMOSTRA:
        return collected ? QVariant(QString::fromLatin1(kCollectors[mix(r, 8) % std::size(kCollectors)])) : QVariant();
    case NUMERO_CAIXA:
        return traced ? QVariant(QString::number(70000 + row_)) : QVariant();
    case PESO:
        return traced ? QVariant(weight) : QVariant();
    case FORMATACAO_LOTE:
        return qlonglong(1);
    case P_OV:
    case P_TABELA_PCP:
        return all_;
    case P_PRODUTO:
        return allMale_;
    case P_LINHA_PRODUCAO:
        return line_;
    case ID_LOTE_SEPARACAO:
        return qlonglong(lotId);
    case NUMERO_LOTE:
        return QStringLiteral("L240315-%1").arg(lot_ % 10000, 4, 10, QChar(u'0'));
    case USUARIO:
        return user_;
    case P_DATA:
        return dates_;
    case PESO_PRODUZIDO:
        return lot.netSum;
    case QUANTIDADE_TOTAL_LOTE:
        return qlonglong(lot.size);
    case DIFERENCA_PESO:
        return traced && weight > 0 ? net - weight : 0.0;
    default:
        return {};
    }
}

} // namespace r212bench
