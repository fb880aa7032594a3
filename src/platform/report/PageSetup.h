#pragma once
#include <QMarginsF>
#include <QSizeF>

namespace report {

enum class Orientation { Portrait, Landscape };

// Paper and margins in millimetres; `paper` is given as in portrait.
struct PageSetup {
    QSizeF paper{210.0, 297.0};
    Orientation orientation = Orientation::Portrait;
    QMarginsF margins{6.35, 6.35, 6.35, 6.35};

    QSizeF size() const { return orientation == Orientation::Portrait ? paper : paper.transposed(); }
    double printableWidth() const { return size().width() - margins.left() - margins.right(); }
};

} // namespace report
