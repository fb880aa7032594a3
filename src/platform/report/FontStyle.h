#pragma once
#include <QFont>
#include <QHashFunctions>
#include <QString>

namespace report {

// A font as a template names it. Devices and the text measurer turn it into the same QFont,
// unhinted, so that widths measured while paginating are the widths drawn.
struct FontStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontStyle&) const = default;

    // The font at its own point size (devices scale it by their resolution).
    QFont toQFont() const;
    // The same face at an exact pixel size, for resolution-free measuring.
    QFont toQFontAtPixels(int pixelSize) const;
};

size_t qHash(const FontStyle& font, size_t seed = 0) noexcept;

} // namespace report
