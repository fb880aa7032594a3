#pragma once
#include "FormatSettings.h"
#include <QString>

namespace report {

// Numbers by display patterns of the form "#,0.000;-#,0.000": up to three sections (positive,
// negative, zero) separated by ";"; "0" a required digit, "#" an optional one, "." the
// decimal point, "," anywhere turns on thousands grouping; any other character, or text in
// quotes, is printed as it stands ("Total:,0" gives "Total:1.234"). Rounding is half away from
// zero on the number's shortest decimal form, so 2.0005 shows as 2.001, and a value that
// rounds to zero never shows a minus. Separators come from `settings`.
QString formatNumber(double value, const QString& pattern, const FormatSettings& settings);
QString formatNumber(qlonglong value, const QString& pattern, const FormatSettings& settings);

// A number without a pattern: up to 15 significant digits, no grouping.
QString plainNumber(double value, const FormatSettings& settings);

} // namespace report
