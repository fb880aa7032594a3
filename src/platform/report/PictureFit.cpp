#include "PictureFit.h"
#include <algorithm>

namespace report {

QRectF pictureTarget(const QRectF& frame, const QSizeF& imageMm, bool stretch, bool center, bool keepAspect)
{
    if (imageMm.isEmpty())
        return {};
    QSizeF size = imageMm;
    if (stretch) {
        if (!keepAspect)
            return frame;
        const double scale = std::min(frame.width() / imageMm.width(), frame.height() / imageMm.height());
        size = imageMm * scale;
    }
    QPointF topLeft = frame.topLeft();
    if (center)
        topLeft += QPointF((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2);
    return QRectF(topLeft, size);
}

} // namespace report
