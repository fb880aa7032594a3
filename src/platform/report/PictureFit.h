#pragma once
#include <QRectF>
#include <QSizeF>

namespace report {

// Where an image of natural size `imageMm` lands in `frame`: stretched to the frame (with or
// without its aspect ratio) or at its own size; centred in the frame or at its top left.
QRectF pictureTarget(const QRectF& frame, const QSizeF& imageMm, bool stretch, bool center, bool keepAspect);

} // namespace report
