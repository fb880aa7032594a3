#pragma once
#include <QByteArray>
#include <QColor>
#include <QLineF>
#include <QRectF>

namespace report::pdf {

// The drawing operators of one page or form, from millimetres measured down from the paper's
// top left corner to PDF points measured up from its bottom left. Colour and font are set
// only when they change, which keeps pages small.
class ContentStream {
public:
    explicit ContentStream(double pageHeightMm);

    // A line of text starting at `x` with its baseline at `baseline`, in the font resource
    // `font` at `pointSize`; `glyphs` is a hex string of glyph numbers.
    void text(const QByteArray& font, double pointSize, const QColor& color, double x, double baseline,
              const QByteArray& glyphs);
    void line(const QLineF& line, double widthPoints, const QColor& color, bool roundCaps = false);
    void rect(const QRectF& rect, const QColor& fill, const QColor& border, double borderPoints);
    // A polyline (the tick of a check box).
    void polyline(const QPointF* points, int count, double widthPoints, const QColor& color);
    // Draws an image or form resource scaled into `target`, cut to `clip` when given.
    void image(const QByteArray& name, const QRectF& target, const QRectF& clip = {});
    // Draws a form resource whose own coordinates are the page's.
    void form(const QByteArray& name);

    const QByteArray& data() const { return out_; }
    void clear();

private:
    void fillColor(const QColor& c);
    void strokeColor(const QColor& c);
    void lineWidth(double points);
    void lineCap(int cap);
    void pt(double mmX, double mmY);
    void num(double v);

    double heightMm_;
    QByteArray out_;
    QRgb fill_ = qRgb(0, 0, 0);
    QRgb stroke_ = qRgb(0, 0, 0);
    double width_ = 1.0;
    int cap_ = 0;
    QByteArray font_;
    double size_ = -1;
};

} // namespace report::pdf
