#include "ElementBuilders.h"

namespace report {

FontStyle arial(double points, bool bold, bool italic)
{
    return FontStyle{QStringLiteral("Arial"), points, bold, italic};
}

Element textElement(ElementKind kind, double x, double top, double width, const FontStyle& font,
                    Qt::Alignment alignment)
{
    Element e;
    e.rect = QRectF(x, top, width, 0.0);
    e.kind = std::move(kind);
    e.style = TextStyle{font, Qt::black, alignment};
    return e;
}

Element label(const QString& text, double x, double top, double width, const FontStyle& font,
              Qt::Alignment alignment)
{
    return textElement(Label{text}, x, top, width, font, alignment);
}

Element field(const QString& name, double x, double top, double width, const FontStyle& font,
              Qt::Alignment alignment, const QString& format)
{
    return textElement(DataText{name, format}, x, top, width, font, alignment);
}

Element horizontalLine(double x, double top, double length, double points)
{
    Element e;
    e.rect = QRectF(x, top, length, 0.0);
    e.kind = Line{points, Qt::Horizontal, Qt::black};
    return e;
}

} // namespace report
