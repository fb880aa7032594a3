#include "Zoom.h"
#include <algorithm>

namespace report {

double zoomFactor(const Zoom& zoom, QSizeF page, QSize client, int gap)
{
    double factor = zoom.percentage / 100.0;
    if (zoom.setting != ZoomSetting::Percentage && page.width() > 0 && page.height() > 0) {
        const double byWidth = (client.width() - 2.0 * gap) / page.width();
        const double byHeight = (client.height() - 2.0 * gap) / page.height();
        factor = zoom.setting == ZoomSetting::PageWidth ? byWidth : std::min(byWidth, byHeight);
    }
    return std::clamp(factor, kMinZoomFactor, kMaxZoomFactor);
}

} // namespace report
