#pragma once
#include "platform/report/FontStyle.h"
#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <array>
#include <map>
#include <set>

namespace report::pdf {

class PdfWriter;

// One face of a document (family, bold, italic at any size): turns text into glyph numbers
// and advances, remembers which glyphs were used and what they stand for, and writes itself
// at the end as a composite font with an embedded subset (Identity-H, so text stays text and
// the glyph numbers are those of the font).
class PdfFont {
public:
    // `object` is the number the font's dictionary gets when written.
    PdfFont(const FontStyle& style, int object);

    int object() const { return object_; }
    // Hex glyph string for a Tj operator; `width` receives the text's advance in em units.
    QByteArray encode(const QString& text, double& widthEm);
    // The text's advance in em units, without using its glyphs.
    double widthEm(const QString& text);
    // The advance as Qt lays the text out, kerning included: where right-aligned and centred
    // texts start, so they start where the printer device puts them.
    double shapedWidthEm(const QString& text);
    double ascentEm() const { return ascent_; }

    // Writes the font's objects (the dictionary under object()).
    void write(PdfWriter& out) const;

private:
    struct Glyph {
        quint16 index = 0;
        double advance = 0.0;   // em units
    };
    Glyph glyph(char32_t code);
    QString postScriptName() const;

    FontStyle style_;
    int object_;
    QRawFont raw_;
    QFont shaper_;
    QHash<QString, double> shaped_;
    double kern11_ = 0.0;   // what Qt's layout takes off between two ones, in em units
    bool kernKnown_ = false;
    double unitsPerEm_ = 1000.0;
    double ascent_ = 0.0, descent_ = 0.0, capHeight_ = 0.0;
    std::array<Glyph, 256> latin1_{};
    std::array<bool, 256> latin1Known_{};
    QHash<char32_t, Glyph> others_;
    struct Use {
        char32_t code;
        double advance;
    };
    std::map<quint16, Use> used_;   // glyph -> the character it was asked for
};

} // namespace report::pdf
