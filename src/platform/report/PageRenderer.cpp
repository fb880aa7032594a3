#include "PageRenderer.h"
#include "LateText.h"
#include "Overloaded.h"
#include "Units.h"
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace report {

const QFont& PageRenderer::font(const FontStyle& spec)
{
    auto it = fonts_.find(spec);
    if (it == fonts_.end())
        it = fonts_.insert(spec, spec.toQFont());
    return *it;
}

void PageRenderer::draw(QPainter& painter, const Page& page, int pageCount, QPointF originMm)
{
    const QPaintDevice* device = painter.device();
    const double dpiX = device->logicalDpiX();
    const double dpiY = device->logicalDpiY();
    auto x = [&](double mm) { return units::mmToDots(mm - originMm.x(), dpiX); };
    auto y = [&](double mm) { return units::mmToDots(mm - originMm.y(), dpiY); };
    auto rect = [&](const QRectF& r) { return QRectF(QPointF(x(r.left()), y(r.top())), QPointF(x(r.right()), y(r.bottom()))); };
    auto penWidth = [&](double points) { return points * dpiY / units::kPointsPerInch; };

    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const Item& item : page.items) {
        std::visit(
            Overloaded{
                [&](const TextItem& t) {
                    const int flags = static_cast<int>(t.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop
                                    | Qt::TextSingleLine | Qt::TextDontClip;
                    painter.setPen(t.color);
                    if (t.late == LateText::None) {
                        painter.setFont(font(t.font));
                        painter.drawText(rect(t.box), flags, t.text);
                        return;
                    }
                    const FittedText fitted = fitLateText(t, page.number, pageCount, [&](const QString& text) {
                        return metrics_.width(t.font, text);
                    });
                    FontStyle style = t.font;
                    style.pointSize = fitted.pointSize;
                    painter.setFont(font(style));
                    painter.drawText(rect(t.box), flags, fitted.text);
                },
                [&](const LineItem& l) {
                    QPen pen(l.color, penWidth(l.widthPoints));
                    pen.setCapStyle(Qt::FlatCap);
                    painter.setPen(pen);
                    painter.drawLine(QPointF(x(l.from.x()), y(l.from.y())), QPointF(x(l.to.x()), y(l.to.y())));
                },
                [&](const RectItem& r) {
                    painter.setBrush(r.fill.isValid() ? QBrush(r.fill) : QBrush(Qt::NoBrush));
                    if (r.border.isValid())
                        painter.setPen(QPen(r.border, penWidth(r.borderPoints)));
                    else
                        painter.setPen(Qt::NoPen);
                    painter.drawRect(rect(r.rect));
                    painter.setBrush(Qt::NoBrush);
                },
                [&](const ImageItem& i) {
                    painter.save();
                    if (!i.clip.contains(i.target))
                        painter.setClipRect(rect(i.clip), Qt::IntersectClip);
                    painter.drawImage(rect(i.target), i.image);
                    painter.restore();
                },
                [&](const CheckBoxItem& c) {
                    // A square box at the element's top left, with a tick when checked.
                    const double side = std::min(c.box.width(), c.box.height());
                    const QRectF box = rect(QRectF(c.box.topLeft(), QSizeF(side, side)));
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(QPen(c.color, box.width() * 0.06));
                    painter.drawRect(box);
                    if (c.checked) {
                        QPen tick(c.color, box.width() * 0.12);
                        tick.setCapStyle(Qt::RoundCap);
                        tick.setJoinStyle(Qt::RoundJoin);
                        painter.setPen(tick);
                        QPainterPath path;
                        path.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.52);
                        path.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.75);
                        path.lineTo(box.left() + box.width() * 0.8, box.top() + box.height() * 0.25);
                        painter.drawPath(path);
                    }
                },
            },
            item);
    }
    painter.restore();
}

} // namespace report
