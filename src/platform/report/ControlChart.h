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

// The chart as drawn: its display items and, per point, the spot it covers (for a click).
struct ControlChartDrawing {
    std::vector<Item> items;
    std::vector<QRectF> pointSpots;
};

// Draws the chart inside `frame` (millimetres) with lines, rectangles and text only, so that
// the screen, the printer and the PDF draw the same vectors: the points joined in order, the
// centre line "LC" and the limits "LSC" and "LIC" with their values in `valueFormat`, the
// first and last point's ordinal under the axis, and each point beyond a limit marked in red
// with its label.
ControlChartDrawing drawControlChart(const ControlChartData& chart, const QRectF& frame, const QString& valueFormat,
                                     const FormatSettings& formats);

} // namespace report
