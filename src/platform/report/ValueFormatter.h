#pragma once
#include "FormatSettings.h"
#include <QString>
#include <QVariant>

namespace report {

// The text a data field prints: null prints blank; numbers by `displayFormat` (see
// NumberFormat.h) or plainly; dates and times by `displayFormat` (see DateFormat.h) or by the
// default date and time text; binary data prints blank; text as it stands.
QString formatValue(const QVariant& value, const QString& displayFormat, const FormatSettings& settings);

} // namespace report
