#pragma once
#include "platform/report/Template.h"

namespace r212 {

// Names of the elements that the report's window changes before printing.
inline const QString kLogoElement = QStringLiteral("ppImage1");
inline const QString kSampledCheckBox = QStringLiteral("ppchkSorteados");
inline const QString kUncollectedCheckBox = QStringLiteral("ppChkSorteadosSemColeta");

// The group of the separation lot (the template's only group).
inline constexpr int kLotGroup = 0;

// The smallest size, in points, a lot number too long for its box is drawn at before it is
// cut with "…" (legible on paper).
inline constexpr double kLotNumberMinPoints = 6.0;

// The layout of report R212 on A4 portrait: page header with logo, title, filters, sample
// check boxes and column titles; a group per separation lot with its totals; one line per
// sample; the report's totals; the page footer.
report::Template reportLayout();

} // namespace r212
