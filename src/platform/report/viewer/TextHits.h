#pragma once
#include "platform/report/DisplayList.h"
#include <QRectF>
#include <QString>
#include <vector>

namespace report {

class TextMetrics;

// Where `needle` occurs on a page, ignoring letter case: the boxes, in millimetres, of the
// texts that contain it as drawn (late values filled for `pageCount`), each narrowed to the
// text's own width, in the page's drawing order.
std::vector<QRectF> textHits(const Page& page, const QString& needle, int pageCount, TextMetrics& metrics);

} // namespace report
