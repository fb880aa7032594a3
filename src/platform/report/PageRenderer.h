#pragma once
#include "DisplayList.h"
#include "TextMetrics.h"
#include <QFont>
#include <QHash>
#include <QPointF>

class QPainter;

namespace report {

// Draws display lists on any paint device: screen images, printers, PDF files. Millimetres
// become device dots by the device's resolution and fonts keep their point sizes, so a page
// looks the same everywhere; the painter's own transform (a viewer's zoom) applies on top.
class PageRenderer {
public:
    // `originMm` is the paper point that the device's (0, 0) stands for (a printer's margins);
    // `pageCount` fills late values (0 while unknown).
    void draw(QPainter& painter, const Page& page, int pageCount, QPointF originMm = {});

private:
    const QFont& font(const FontStyle& spec);
    QHash<FontStyle, QFont> fonts_;
    TextMetrics metrics_;   // fits late values into their boxes
};

} // namespace report
