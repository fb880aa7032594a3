#pragma once
#include "FormatSettings.h"
#include <QDateTime>
#include <QString>

namespace report {

// Dates by patterns in the module's notation: d dd ddd dddd (day, names), m mm mmm mmmm
// (month; minutes right after an hour), yy yyyy, h hh, n nn (minutes), s ss, z zzz, "c" (the
// default text below), "/" and ":" the separators of `settings`, quoted text as it stands.
QString formatDateTime(const QDateTime& value, const QString& pattern, const FormatSettings& settings);

// The short date, followed by a blank and the time unless the time is exactly midnight.
QString defaultDateTimeText(const QDateTime& value, const FormatSettings& settings);

} // namespace report
