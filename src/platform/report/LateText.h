#pragma once
#include "DisplayList.h"
#include <QString>
#include <functional>

namespace report {

// A late value as drawn: its words and the point size that keeps it inside its box.
struct FittedText {
    QString text;
    double pointSize = 0.0;
};

// The text a late item prints on page `pageNumber` of `pageCount` (0 while unknown), in the
// longest form that fits its box at the item's size: "Página 3 de 120", else "3/120"; when
// even the short form is too wide (tens of thousands of pages in a narrow box) it is drawn
// smaller, so it never runs over what stands beside it. `widthMm` measures a text at the
// item's own size.
FittedText fitLateText(const TextItem& item, int pageNumber, int pageCount,
                       const std::function<double(const QString&)>& widthMm);

} // namespace report
