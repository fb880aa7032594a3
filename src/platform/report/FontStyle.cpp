#include "FontStyle.h"
#include "Fonts.h"

namespace report {
namespace {
QFont baseFont(const FontStyle& spec)
{
    installFontSubstitutes();
    QFont font(spec.family);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
} // namespace

QFont FontStyle::toQFont() const
{
    QFont font = baseFont(*this);
    font.setPointSizeF(pointSize);
    return font;
}

QFont FontStyle::toQFontAtPixels(int pixelSize) const
{
    QFont font = baseFont(*this);
    font.setPixelSize(pixelSize);
    return font;
}

size_t qHash(const FontStyle& font, size_t seed) noexcept
{
    return qHashMulti(seed, font.family, font.pointSize, font.bold, font.italic, font.underline);
}

} // namespace report
