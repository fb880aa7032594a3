#include "ValueFormatter.h"
#include "platform/db/CivilTime.h"
#include "DateFormat.h"
#include "NumberFormat.h"
#include <QDateTime>
#include <limits>

namespace report {

QString formatValue(const QVariant& value, const QString& displayFormat, const FormatSettings& settings)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return displayFormat.isEmpty() ? defaultDateTimeText(dt, settings)
                                       : formatDateTime(dt, displayFormat, settings);
    }
    case QMetaType::QDate: {
        const QDateTime dt = db::civilDateTime(value.toDate());
        return formatDateTime(dt, displayFormat.isEmpty() ? settings.shortDateFormat : displayFormat, settings);
    }
    case QMetaType::QTime: {
        const QDateTime dt = db::civilDateTime(QDate(1899, 12, 30), value.toTime());
        return formatDateTime(dt, displayFormat.isEmpty() ? settings.longTimeFormat : displayFormat, settings);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return formatNumber(value.toLongLong(), displayFormat, settings);
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<qlonglong>::max()))
            return formatNumber(value.toLongLong(), displayFormat, settings);
        return formatNumber(value.toDouble(), displayFormat, settings);
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), displayFormat, settings);
    case QMetaType::QByteArray:
        return {};
    default:
        return value.toString();
    }
}

} // namespace report
