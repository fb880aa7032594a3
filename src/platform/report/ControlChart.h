#pragma once
#include "DisplayList.h"
#include "FormatSettings.h"
#include <QRectF>
#include <QString>
#include <vector>

namespace report {

// An individuals control chart: one value per point in order, a centre line and an upper and
// a lower control limit.
struct ControlChartData {
    struct Point {
        double value = 0.0;
        QString label;   // printed beside the point when it lies beyond a limit
    };
    std::vector<Point> points;
    double centre = 0.0;
    double upper = 0.0;
    double lower = 0.0;
};

// Whether a point lies beyond a limit (above the upper or below the lower one).
bool beyondLimits(const ControlChartData& chart, double value);

// The chart as drawn: its display items and the spots a click may hit, each with the point
// it stands for.
struct ControlChartDrawing {
    struct Spot {
        QRectF box;
        size_t point = 0;
    };
    std::vector<Item> items;
    std::vector<Spot> spots;
};

// Beyond this many points a chart draws, per column of its width, one stroke from the lowest
// to the highest value there (and still every point beyond a limit), so that a long report's
// chart stays readable and its drawing small.
inline constexpr size_t kChartColumns = 240;

// Draws the chart inside `frame` (millimetres) with lines, rectangles and text only, so that
// the screen, the printer and the PDF draw the same vectors: the points joined in order, the
// centre line "LC" and the limits "LSC" and "LIC" with their values in `valueFormat`, the
// first and last point's ordinal under the axis, and each point beyond a limit marked in red
// with its label (the first few of them, when many are).
ControlChartDrawing drawControlChart(const ControlChartData& chart, const QRectF& frame, const QString& valueFormat,
                                     const FormatSettings& formats);

} // namespace report
