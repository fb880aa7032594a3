#include "PageLayoutOf.h"
#include <QPageSize>
#include <algorithm>

namespace report {

QPageLayout pageLayoutOf(const Page& page, const QMarginsF& margins)
{
    const double w = page.size.width();
    const double h = page.size.height();
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
}

} // namespace report
