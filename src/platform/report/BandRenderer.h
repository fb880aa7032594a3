#pragma once
#include "CompiledTemplate.h"
#include "DisplayList.h"
#include "FormatSettings.h"
#include "RunningTotal.h"
#include "TextMetrics.h"
#include <QDateTime>
#include <vector>

namespace report {

using RowValues = std::vector<QVariant>;

// Turns one band, with the values of one row and the running totals, into display items.
class BandRenderer {
public:
    BandRenderer(TextMetrics& metrics, FormatSettings formats, QDateTime printedAt);

    // Appends the band's items to `out` with the band's top at 0 and its left edge at `left`;
    // returns the band's height. `row` is null where there is no current row.
    double render(const CompiledBand& band, const RowValues* row, const std::vector<RunningTotal>& totals,
                  double left, std::vector<Item>& out);

    TextMetrics& metrics() { return metrics_; }
    const FormatSettings& formats() const { return formats_; }

private:
    // Returns the element's bottom. With `clip` the text is cut to the box as a clipping field
    // shows it; otherwise it shows whole, its box growing away from the aligned edge.
    double text(const Element& e, const QRectF& rect, const QString& text, LateText late, bool clip,
                std::vector<Item>& out);
    // A text drawn smaller when it is too wide for its box (see DataText::minPointSize).
    double fitted(const Element& e, const QRectF& rect, const QString& text, double minPointSize,
                  std::vector<Item>& out);
    double wrapped(const Element& e, const QRectF& rect, const QString& text, bool stretch, std::vector<Item>& out);
    QString systemText(const SystemVariable& v) const;

    TextMetrics& metrics_;
    FormatSettings formats_;
    QDateTime printedAt_;
};

} // namespace report
