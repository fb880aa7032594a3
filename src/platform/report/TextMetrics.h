#pragma once
#include "FontStyle.h"
#include <QFontMetricsF>
#include <QHash>
#include <array>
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

    double width(const FontStyle& font, const QString& text);
    // Whether `text` fits in `widthMm`; answered from cached character widths when the text
    // is clearly shorter, which is most of the time.
    bool fits(const FontStyle& font, const QString& text, double widthMm);
    double lineHeight(const FontStyle& font);
    // From the top of a line to its baseline.
    double ascent(const FontStyle& font);
    // What a box `widthMm` wide shows of `text` when it clips: the longest part that fits,
    // taken from the start, or from the end for right-aligned text.
    QString cut(const FontStyle& font, const QString& text, double widthMm, Qt::Alignment alignment = Qt::AlignLeft);
    // Lines that fit in `widthMm`, broken at word boundaries (inside a word only when the word
    // alone is too wide); line breaks of the text start new lines and empty lines are kept.
    QStringList wrap(const FontStyle& font, const QString& text, double widthMm);

private:
    struct Face {
        QFont font;
        QFontMetricsF metrics;
        double mmPerPixel;
        double lineHeightMm;
        double ascentMm;
        std::array<double, 256> latin1Advance;   // pixels; negative until measured
        QHash<QString, double> widths;           // exact widths of texts measured lately, in mm
    };
    Face& face(const FontStyle& font);
    // Sum of the characters' own advances in mm, or a negative value when a character lies
    // outside Latin-1.
    double advanceSum(Face& face, const QString& text);

    struct FontHash {
        size_t operator()(const FontStyle& f) const noexcept { return qHash(f); }
    };
    std::unordered_map<FontStyle, std::unique_ptr<Face>, FontHash> faces_;
};

} // namespace report
