#include "LotNumber.h"
#include "RoutineArgs.h"
#include "StoredObjects.h"
#include "platform/db/sqlite/ServerModel.h"

namespace server {

namespace {
QString padded(qint64 n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}
} // namespace

QString formatLotNumber(const QDate& d, const QString& code, qint64 sequence, int format)
{
    switch (format) {
    case 2:
        return d.toString(QStringLiteral("ddMMyy")) + QLatin1Char('/') + padded(sequence, 3);
    case 3:
        return d.toString(QStringLiteral("yy")) + padded(d.dayOfYear(), 3) + QLatin1Char('-') + padded(sequence, 4);
    case 4:
        return code + QLatin1Char('/') + d.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('/') + padded(sequence, 4);
    default:
        return QLatin1Char('L') + d.toString(QStringLiteral("yyMMdd")) + QLatin1Char('-') + padded(sequence, 4);
    }
}

namespace {
using db::sqlite::ServerSession;

QVariant lotNumberRoutine(ServerSession&, const std::vector<QVariant>& args)
{
    const auto date = argDate(args.at(0));
    if (!date)
        return {};
    const auto sequence = argNumber(args.at(2));
    const auto format = argNumber(args.at(3));
    return formatLotNumber(date->date(), argText(args.at(1)), sequence ? qint64(*sequence) : 0,
                           format ? int(*format) : 1);
}
} // namespace

void registerLotRoutines(db::sqlite::ServerModel& model)
{
    model.addFunction(QStringLiteral("ZEPRA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE"), 4, lotNumberRoutine);
}

} // namespace server
