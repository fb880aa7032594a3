#pragma once
#include "LateText.h"
#include "TextMetrics.h"

namespace report {

// A text in a box `widthMm` wide at `font`: whole at the font's size when it fits; otherwise
// at the largest size, in twentieths of a point, that fits, down to `minPointSize`; below
// that, at `minPointSize`, as much of its start as fits followed by "…".
FittedText shrinkToFit(TextMetrics& metrics, const FontStyle& font, const QString& text, double widthMm,
                       double minPointSize);

} // namespace report
