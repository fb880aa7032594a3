#include "RoutineArgs.h"
#include "platform/db/oracle/OracleDate.h"
#include <cmath>

namespace server {

std::optional<double> argNumber(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return v.toDouble();
    default: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    }
}

std::optional<QDateTime> argDate(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return db::sqlite::fromDayCount(v.toDouble());
    default:
        return std::nullopt;
    }
}

QString argText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
    }
    return v.toString();
}

QVariant numberResult(double value)
{
    if (std::floor(value) == value && std::fabs(value) < 9e15)
        return QVariant(qlonglong(value));
    return QVariant(value);
}

} // namespace server
