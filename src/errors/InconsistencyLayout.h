#pragma once
#include "platform/report/Template.h"

namespace errors {

// Names of the two header captions the review form fills before printing.
inline const QString kEmpresaCaption = QStringLiteral("pplbEmpresa");
inline const QString kPeriodoCaption = QStringLiteral("pplbPeriodo");

// The printed list of accounting inconsistencies: A4 portrait, one detail band per row with the
// whole description wrapped (the band stretching), company and period in the page header.
report::Template inconsistencyLayout();

} // namespace errors
