#pragma once
#include "FontSpec.h"
#include <QFontMetricsF>
#include <QStringList>
#include <memory>
#include <unordered_map>

namespace report {

// Text measured in millimetres, independent of any device: each font is measured once at a
// large pixel size and scaled linearly, which is what an unhinted device draws.
// One instance per thread (it caches per font).
class TextMetrics {
public:
    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    double width(const FontSpec& font, const QString& text);
    double lineHeight(const FontSpec& font);
    // What a box `widthMm` wide shows of `text` when it clips: the longest part that fits,
    // taken from the start, or from the end for right-aligned text.
    QString cut(const FontSpec& font, const QString& text, double widthMm, Qt::Alignment alignment = Qt::AlignLeft);
    // Lines that fit in `widthMm`, broken at word boundaries (inside a word only when the word
    // alone is too wide); line breaks of the text start new lines and empty lines are kept.
    QStringList wrap(const FontSpec& font, const QString& text, double widthMm);

private:
    struct Face {
        QFont font;
        QFontMetricsF metrics;
        double mmPerPixel;
        double lineHeightMm;
    };
    const Face& face(const FontSpec& font);

    struct FontHash {
        size_t operator()(const FontSpec& f) const noexcept { return qHash(f); }
    };
    std::unordered_map<FontSpec, std::unique_ptr<Face>, FontHash> faces_;
};

} // namespace report
