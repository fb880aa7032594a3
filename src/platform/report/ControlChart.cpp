#include "ControlChart.h"
#include "ElementBuilders.h"
#include "NumberFormat.h"
#include <algorithm>
#include <cmath>

namespace report {
namespace {

const QColor kFrame(150, 150, 150);
const QColor kCentre(0, 110, 0);
const QColor kLimit(200, 0, 0);
const QColor kSeries(0, 0, 128);
const QColor kOut(220, 0, 0);

constexpr double kAxisWidth = 22.0;   // room left of the plot for the values
constexpr double kBottomRoom = 4.0;   // room under the plot for the ordinals
constexpr double kTopRoom = 2.0;
constexpr double kRightRoom = 3.0;
constexpr double kPointSide = 1.1;
constexpr double kOutSide = 1.8;
constexpr double kTextHeight = 2.6;
constexpr int kNamedMax = 12;   // names beyond these would cover the chart

TextItem text(const QRectF& box, const QString& words, const QColor& color, Qt::Alignment alignment,
              bool bold = false)
{
    return TextItem{box, words, arial(6, bold), color, alignment, LateText::None};
}

} // namespace

bool beyondLimits(const ControlChartData& chart, double value)
{
    // A limit equal to the centre (one lot, or lots all alike) marks nothing on its own line.
    constexpr double tolerance = 1e-9;
    return value > chart.upper + tolerance || value < chart.lower - tolerance;
}

ControlChartDrawing drawControlChart(const ControlChartData& chart, const QRectF& frame, const QString& valueFormat,
                                     const FormatSettings& formats)
{
    ControlChartDrawing out;
    out.items.push_back(RectItem{frame, QColor(), kFrame, 0.5});
    const QRectF plot(frame.left() + kAxisWidth, frame.top() + kTopRoom, frame.width() - kAxisWidth - kRightRoom,
                      frame.height() - kTopRoom - kBottomRoom);

    double low = std::min(chart.lower, chart.centre), high = std::max(chart.upper, chart.centre);
    for (const auto& p : chart.points) {
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    const double span = high - low;
    const double pad = span > 0 ? span * 0.08 : std::max(std::abs(high) * 0.1, 0.5);
    low -= pad;
    high += pad;
    const auto yOf = [&](double v) { return plot.bottom() - (v - low) / (high - low) * plot.height(); };
    const size_t n = chart.points.size();
    const auto xOf = [&](size_t i) {
        if (n > kChartColumns)   // drawn by columns: the middle of the point's column
            return plot.left() + plot.width() * ((static_cast<double>(i * kChartColumns / n)) + 0.5)
                                     / static_cast<double>(kChartColumns);
        return n <= 1 ? plot.center().x() : plot.left() + plot.width() * static_cast<double>(i) / static_cast<double>(n - 1);
    };

    // The axis and the three lines, each named with its value at the left.
    out.items.push_back(LineItem{plot.topLeft(), plot.bottomLeft(), 0.5, kFrame});
    out.items.push_back(LineItem{plot.bottomLeft(), plot.bottomRight(), 0.5, kFrame});
    struct Level {
        const char* name;
        double value;
        QColor color;
        double points;
    };
    const Level levels[] = {
        {"LC", chart.centre, kCentre, 0.6}, {"LSC", chart.upper, kLimit, 0.5}, {"LIC", chart.lower, kLimit, 0.5}};
    // The centre's name first: a limit on the centre (one lot, or lots all alike) is not named.
    std::vector<double> named;
    for (const Level& level : levels) {
        const double y = yOf(level.value);
        out.items.push_back(LineItem{{plot.left(), y}, {plot.right(), y}, level.points, level.color});
        if (std::any_of(named.begin(), named.end(), [&](double at) { return std::abs(y - at) < kTextHeight * 0.9; }))
            continue;
        named.push_back(y);
        out.items.push_back(text(QRectF(frame.left() + 0.5, y - kTextHeight / 2, kAxisWidth - 1.5, kTextHeight),
                                 QStringLiteral("%1 %2").arg(QLatin1String(level.name),
                                                             formatNumber(level.value, valueFormat, formats)),
                                 level.color, Qt::AlignRight));
    }

    // A point beyond a limit: marked in red and named.
    int outNamed = 0;
    const auto markOut = [&](size_t i) {
        const auto& p = chart.points[i];
        const QPointF at(xOf(i), yOf(p.value));
        const QRectF mark(at.x() - kOutSide / 2, at.y() - kOutSide / 2, kOutSide, kOutSide);
        out.items.push_back(RectItem{mark, kOut, kOut, 0.3});
        out.spots.push_back({mark.adjusted(-1.0, -1.0, 1.0, 1.0), i});
        if (outNamed++ >= kNamedMax)
            return;
        // The name above a point over the upper limit, below one under the lower limit.
        const bool above = p.value > chart.upper;
        const double top = above ? mark.top() - kTextHeight - 0.2 : mark.bottom() + 0.2;
        constexpr double width = 40.0;
        const bool nearRight = at.x() + width / 2 > plot.right();
        const bool nearLeft = at.x() - width / 2 < plot.left();
        const QRectF box(nearRight ? at.x() - width : nearLeft ? at.x() : at.x() - width / 2,
                         std::clamp(top, frame.top(), frame.bottom() - kTextHeight), width, kTextHeight);
        out.items.push_back(text(box, p.label, kOut,
                                 nearRight ? Qt::AlignRight : nearLeft ? Qt::AlignLeft : Qt::AlignHCenter, true));
    };

    if (n <= kChartColumns) {
        // Every point, joined in order.
        for (size_t i = 1; i < n; ++i)
            out.items.push_back(LineItem{{xOf(i - 1), yOf(chart.points[i - 1].value)},
                                         {xOf(i), yOf(chart.points[i].value)}, 0.6, kSeries});
        for (size_t i = 0; i < n; ++i) {
            if (beyondLimits(chart, chart.points[i].value)) {
                markOut(i);
                continue;
            }
            const QPointF at(xOf(i), yOf(chart.points[i].value));
            const QRectF mark(at.x() - kPointSide / 2, at.y() - kPointSide / 2, kPointSide, kPointSide);
            out.items.push_back(RectItem{mark, kSeries, kSeries, 0.3});
            out.spots.push_back({mark.adjusted(-1.0, -1.0, 1.0, 1.0), i});
        }
    } else {
        // One stroke per column, lowest to highest; a click there leads to the point farthest
        // from the centre.
        const double step = plot.width() / static_cast<double>(kChartColumns);
        for (size_t c = 0; c < kChartColumns; ++c) {
            const size_t first = c * n / kChartColumns, last = (c + 1) * n / kChartColumns;
            if (first >= last)
                continue;
            double low = chart.points[first].value, high = low;
            size_t farthest = first;
            for (size_t i = first; i < last; ++i) {
                const double v = chart.points[i].value;
                low = std::min(low, v);
                high = std::max(high, v);
                if (std::abs(v - chart.centre) > std::abs(chart.points[farthest].value - chart.centre))
                    farthest = i;
            }
            const double x = plot.left() + step * (static_cast<double>(c) + 0.5);
            out.items.push_back(LineItem{{x, yOf(high) - 0.2}, {x, yOf(low) + 0.2}, 0.8, kSeries});
            out.spots.push_back({QRectF(x - step / 2, plot.top(), step, plot.height()), farthest});
        }
        for (size_t i = 0; i < n; ++i)
            if (beyondLimits(chart, chart.points[i].value))
                markOut(i);
    }
    // The ordinals of the first and the last point.
    if (n > 0) {
        const double top = plot.bottom() + 0.6;
        out.items.push_back(text(QRectF(xOf(0) - 5, top, 10, kTextHeight), QStringLiteral("1"), Qt::black,
                                 Qt::AlignHCenter));
        if (n > 1)
            out.items.push_back(text(QRectF(xOf(n - 1) - 5, top, 10, kTextHeight), QString::number(n), Qt::black,
                                     Qt::AlignHCenter));
    }
    return out;
}

} // namespace report
