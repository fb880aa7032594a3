#include "TextFit.h"
#include "Units.h"
#include <algorithm>
#include <cmath>

namespace report {

FittedText shrinkToFit(TextMetrics& metrics, const FontStyle& font, const QString& text, double widthMm,
                       double minPointSize)
{
    const double size = font.pointSize;
    if (metrics.fits(font, text, widthMm) || widthMm <= 0)
        return {text, size};
    // Widths scale with the size, so everything is measured at the font's own size.
    const double natural = metrics.width(font, text);
    const double fitting = std::floor(size * widthMm / natural * 20.0) / 20.0;
    const double minimum = std::min(minPointSize, size);
    if (fitting >= minimum)
        return {text, fitting};
    static const QString ellipsis(QChar(0x2026));
    const double room = widthMm * size / minimum - metrics.width(font, ellipsis);
    QString start = room > 0 ? metrics.cut(font, text, room) : QString();
    while (!start.isEmpty() && start.back().isSpace())
        start.chop(1);
    return {start + ellipsis, minimum};
}

} // namespace report
