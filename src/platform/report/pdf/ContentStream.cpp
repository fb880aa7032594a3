#include "ContentStream.h"
#include "PdfWriter.h"
#include "platform/report/Units.h"

namespace report::pdf {
namespace {
constexpr double kPointsPerMm = units::kPointsPerInch / units::kMmPerInch;
}

ContentStream::ContentStream(double pageHeightMm) : heightMm_(pageHeightMm) { out_.reserve(32 * 1024); }

void ContentStream::clear()
{
    out_.clear();
    fill_ = stroke_ = qRgb(0, 0, 0);
    width_ = 1.0;
    cap_ = 0;
    font_.clear();
    size_ = -1;
}

void ContentStream::num(double v)
{
    appendNumber(out_, v);
    out_.append(' ');
}

void ContentStream::pt(double mmX, double mmY)
{
    num(mmX * kPointsPerMm);
    num((heightMm_ - mmY) * kPointsPerMm);
}

void ContentStream::fillColor(const QColor& c)
{
    if (c.rgb() == fill_)
        return;
    fill_ = c.rgb();
    num(c.redF());
    num(c.greenF());
    num(c.blueF());
    out_.append("rg\n");
}

void ContentStream::strokeColor(const QColor& c)
{
    if (c.rgb() == stroke_)
        return;
    stroke_ = c.rgb();
    num(c.redF());
    num(c.greenF());
    num(c.blueF());
    out_.append("RG\n");
}

void ContentStream::lineWidth(double points)
{
    if (points == width_)
        return;
    width_ = points;
    num(points);
    out_.append("w\n");
}

void ContentStream::lineCap(int cap)
{
    if (cap == cap_)
        return;
    cap_ = cap;
    out_.append(cap ? "1 J 1 j\n" : "0 J 0 j\n");
}

void ContentStream::text(const QByteArray& font, double pointSize, const QColor& color, double x, double baseline,
                         const QByteArray& glyphs)
{
    fillColor(color);
    out_.append("BT ");
    if (font != font_ || pointSize != size_) {
        font_ = font;
        size_ = pointSize;
        out_.append('/').append(font).append(' ');
        num(pointSize);
        out_.append("Tf ");
    }
    pt(x, baseline);
    out_.append("Td ").append(glyphs).append(" Tj ET\n");
}

void ContentStream::line(const QLineF& l, double widthPoints, const QColor& color, bool roundCaps)
{
    strokeColor(color);
    lineWidth(widthPoints);
    lineCap(roundCaps ? 1 : 0);
    pt(l.x1(), l.y1());
    out_.append("m ");
    pt(l.x2(), l.y2());
    out_.append("l S\n");
}

void ContentStream::rect(const QRectF& r, const QColor& fill, const QColor& border, double borderPoints)
{
    if (!fill.isValid() && !border.isValid())
        return;
    if (fill.isValid())
        fillColor(fill);
    if (border.isValid()) {
        strokeColor(border);
        lineWidth(borderPoints);
    }
    pt(r.left(), r.bottom());
    num(r.width() * kPointsPerMm);
    num(r.height() * kPointsPerMm);
    out_.append(fill.isValid() && border.isValid() ? "re B\n" : fill.isValid() ? "re f\n" : "re S\n");
}

void ContentStream::polyline(const QPointF* points, int count, double widthPoints, const QColor& color)
{
    strokeColor(color);
    lineWidth(widthPoints);
    lineCap(1);
    for (int i = 0; i < count; ++i) {
        pt(points[i].x(), points[i].y());
        out_.append(i == 0 ? "m " : "l ");
    }
    out_.append("S\n");
}

void ContentStream::image(const QByteArray& name, const QRectF& target, const QRectF& clip)
{
    out_.append("q ");
    if (!clip.isNull()) {
        pt(clip.left(), clip.bottom());
        num(clip.width() * kPointsPerMm);
        num(clip.height() * kPointsPerMm);
        out_.append("re W n ");
    }
    num(target.width() * kPointsPerMm);
    out_.append("0 0 ");
    num(target.height() * kPointsPerMm);
    pt(target.left(), target.bottom());
    out_.append("cm /").append(name).append(" Do Q\n");
}

void ContentStream::form(const QByteArray& name) { out_.append('/').append(name).append(" Do\n"); }

} // namespace report::pdf
