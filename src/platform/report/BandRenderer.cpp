#include "BandRenderer.h"
#include "DateFormat.h"
#include "Overloaded.h"
#include "PictureFit.h"
#include "TextFit.h"
#include "Units.h"
#include "ValueFormatter.h"
#include <algorithm>
#include <cmath>

namespace report {
namespace {

QSizeF naturalSizeMm(const QImage& image)
{
    // An image without a resolution is taken as a 96 dpi screen image.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    return QSizeF(image.width() * 1000.0 / dpmX, image.height() * 1000.0 / dpmY);
}

LateText lateKind(SystemValue v)
{
    switch (v) {
    case SystemValue::PageNumber:
        return LateText::PageNumber;
    case SystemValue::PageCount:
        return LateText::PageCount;
    case SystemValue::PageNumberText:
        return LateText::PageOfPages;
    default:
        return LateText::None;
    }
}

} // namespace

BandRenderer::BandRenderer(TextMetrics& metrics, FormatSettings formats, QDateTime printedAt)
    : metrics_(metrics), formats_(std::move(formats)), printedAt_(std::move(printedAt))
{
}

QString BandRenderer::systemText(const SystemVariable& v) const
{
    switch (v.value) {
    case SystemValue::PrintDateTime:
        return formatValue(printedAt_, v.displayFormat, formats_);
    case SystemValue::PrintDate:
        return formatDateTime(printedAt_, v.displayFormat.isEmpty() ? formats_.shortDateFormat : v.displayFormat,
                              formats_);
    case SystemValue::PrintTime:
        return formatDateTime(printedAt_, v.displayFormat.isEmpty() ? formats_.longTimeFormat : v.displayFormat,
                              formats_);
    default:
        return {};
    }
}

double BandRenderer::text(const Element& e, const QRectF& rect, const QString& content, LateText late, bool clip,
                          std::vector<Item>& out)
{
    const FontStyle& font = e.style.font;
    const double height = rect.height() > 0 ? rect.height() : metrics_.lineHeight(font);
    if (content.isEmpty() && late == LateText::None)
        return rect.top() + height;
    double left = rect.left();
    double width = rect.width();
    QString shown = content;
    if (late == LateText::None) {
        if (width <= 0) {
            width = metrics_.width(font, content);
        } else if (clip) {
            shown = metrics_.cut(font, content, width, e.style.alignment);
        } else if (!metrics_.fits(font, content, width)) {
            // Shown whole: the box grows away from its aligned edge.
            const double needed = metrics_.width(font, content);
            const Qt::Alignment h = e.style.alignment & Qt::AlignHorizontal_Mask;
            left -= h & Qt::AlignRight ? needed - width : h & Qt::AlignHCenter ? (needed - width) / 2 : 0.0;
            width = needed;
        }
    }
    out.push_back(TextItem{QRectF(left, rect.top(), width, height), shown, font, e.style.color, e.style.alignment, late});
    return rect.top() + height;
}

double BandRenderer::fitted(const Element& e, const QRectF& rect, const QString& content, double minPointSize,
                            std::vector<Item>& out)
{
    const FontStyle& font = e.style.font;
    const double height = rect.height() > 0 ? rect.height() : metrics_.lineHeight(font);
    if (content.isEmpty())
        return rect.top() + height;
    const FittedText fit = shrinkToFit(metrics_, font, content, rect.width(), minPointSize);
    FontStyle drawn = font;
    drawn.pointSize = fit.pointSize;
    // Smaller text sits on the baseline of the texts beside it.
    const double drop = metrics_.ascent(font) * (1.0 - fit.pointSize / font.pointSize);
    out.push_back(TextItem{QRectF(rect.left(), rect.top() + drop, rect.width(), std::max(height - drop, 0.0)), fit.text,
                           drawn, e.style.color, e.style.alignment, LateText::None});
    return rect.top() + height;
}

double BandRenderer::wrapped(const Element& e, const QRectF& rect, const QString& content, bool stretch,
                             std::vector<Item>& out)
{
    const FontStyle& font = e.style.font;
    const double lineHeight = metrics_.lineHeight(font);
    const double boxHeight = rect.height() > 0 ? rect.height() : lineHeight;
    if (content.isEmpty())
        return rect.top() + boxHeight;
    const QStringList lines = metrics_.wrap(font, content, rect.width());
    // A fixed element shows the lines that fit, and always the first.
    const qsizetype shown = stretch ? lines.size()
                                    : std::clamp<qsizetype>(static_cast<qsizetype>(std::floor(boxHeight / lineHeight + 1e-6)),
                                                            1, lines.size());
    for (qsizetype i = 0; i < shown; ++i) {
        if (lines[i].isEmpty())
            continue;
        out.push_back(TextItem{QRectF(rect.left(), rect.top() + i * lineHeight, rect.width(), lineHeight), lines[i],
                               font, e.style.color, e.style.alignment, LateText::None});
    }
    return rect.top() + std::max(boxHeight, stretch ? shown * lineHeight : 0.0);
}

double BandRenderer::render(const CompiledBand& band, const RowValues* row, const std::vector<RunningTotal>& totals,
                            double left, std::vector<Item>& out)
{
    double bottom = band.band->height;
    auto fieldValue = [row](int field) {
        return row && field >= 0 && field < static_cast<int>(row->size()) ? (*row)[static_cast<size_t>(field)]
                                                                           : QVariant();
    };
    for (const CompiledElement& c : band.elements) {
        const Element& e = *c.element;
        if (!e.visible)
            continue;
        const QRectF rect = e.rect.translated(left, 0);
        const double elementBottom = std::visit(
            Overloaded{
                [&](const Label& l) { return text(e, rect, l.text, LateText::None, false, out); },
                [&](const DataText& d) {
                    const QVariant value = fieldValue(c.field);
                    const QString shown = formatValue(value, d.displayFormat, formats_);
                    if (d.wordWrap && rect.width() > 0)
                        return wrapped(e, rect, shown, d.stretch, out);
                    if (d.minPointSize > 0 && rect.width() > 0)
                        return fitted(e, rect, shown, d.minPointSize, out);
                    // Text is clipped to its box; a number or a date cut short would misinform.
                    return text(e, rect, shown, LateText::None, value.metaType().id() == QMetaType::QString, out);
                },
                [&](const Total& t) {
                    return text(e, rect, formatValue(totals[static_cast<size_t>(c.total)].value(), t.displayFormat, formats_),
                                LateText::None, false, out);
                },
                [&](const SystemVariable& v) { return text(e, rect, systemText(v), lateKind(v.value), false, out); },
                [&](const Line& l) {
                    const double half = units::pointsToMm(l.thicknessPoints) / 2;
                    if (l.orientation == Qt::Horizontal)
                        out.push_back(LineItem{{rect.left(), rect.top() + half}, {rect.right(), rect.top() + half},
                                               l.thicknessPoints, l.color});
                    else
                        out.push_back(LineItem{{rect.left() + half, rect.top()}, {rect.left() + half, rect.bottom()},
                                               l.thicknessPoints, l.color});
                    return rect.top();
                },
                [&](const Shape& s) {
                    out.push_back(RectItem{rect, s.fill, s.border, s.borderPoints});
                    return rect.bottom();
                },
                [&](const Picture& p) {
                    if (!p.image.isNull()) {
                        const QRectF target = pictureTarget(rect, naturalSizeMm(p.image), p.stretch, p.center, p.keepAspect);
                        out.push_back(ImageItem{target, rect, p.image});
                    }
                    return rect.bottom();
                },
                [&](const CheckBox& b) {
                    out.push_back(CheckBoxItem{rect, b.checked, b.color});
                    return rect.bottom();
                },
            },
            e.kind);
        // Only stretching elements make a band grow.
        if (band.band->stretch) {
            if (const auto* d = std::get_if<DataText>(&e.kind); d && d->wordWrap && d->stretch)
                bottom = std::max(bottom, elementBottom);
        }
    }
    return bottom;
}

} // namespace report
