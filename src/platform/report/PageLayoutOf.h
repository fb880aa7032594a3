#pragma once
#include "DisplayList.h"
#include <QPageLayout>

namespace report {

// The device page for a display-list page, with the given margins (millimetres).
QPageLayout pageLayoutOf(const Page& page, const QMarginsF& margins);

} // namespace report
