#pragma once
#include "Element.h"

namespace report {

// Short hands for writing a template by hand; positions and sizes in millimetres.

FontStyle arial(double points, bool bold = false, bool italic = false);

// A text element one line high, black; with no width it takes its text's width.
Element textElement(ElementKind kind, double x, double top, double width, const FontStyle& font,
                    Qt::Alignment alignment = Qt::AlignLeft);
Element label(const QString& text, double x, double top, double width, const FontStyle& font,
              Qt::Alignment alignment = Qt::AlignLeft);
Element field(const QString& name, double x, double top, double width, const FontStyle& font,
              Qt::Alignment alignment = Qt::AlignLeft, const QString& format = {});
// A black horizontal line.
Element horizontalLine(double x, double top, double length, double points = 0.75);

} // namespace report
