#include "TextMetrics.h"
#include "Units.h"
#include <QTextLayout>
#include <QTextOption>

namespace report {
namespace {
// Large enough that rounding of advances is far below a hundredth of a millimetre.
constexpr int kReferencePixels = 1000;
// Texts whose exact width is remembered per font (labels repeat on every page).
constexpr qsizetype kCachedWidths = 1024;

QString withoutTrailingBlanks(QString line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    line.truncate(end);
    return line;
}
} // namespace

TextMetrics::TextMetrics() = default;
TextMetrics::~TextMetrics() = default;

TextMetrics::Face& TextMetrics::face(const FontStyle& spec)
{
    auto it = faces_.find(spec);
    if (it == faces_.end()) {
        QFont font = spec.toQFontAtPixels(kReferencePixels);
        QFontMetricsF metrics(font);
        const double mmPerPixel = units::pointsToMm(spec.pointSize) / kReferencePixels;
        auto face = std::make_unique<Face>(Face{font, metrics, mmPerPixel, metrics.lineSpacing() * mmPerPixel,
                                                     metrics.ascent() * mmPerPixel, {}, {}});
        face->latin1Advance.fill(-1.0);
        it = faces_.emplace(spec, std::move(face)).first;
    }
    return *it->second;
}

double TextMetrics::width(const FontStyle& font, const QString& text)
{
    Face& f = face(font);
    if (const auto it = f.widths.constFind(text); it != f.widths.cend())
        return *it;
    const double w = f.metrics.horizontalAdvance(text) * f.mmPerPixel;
    if (f.widths.size() >= kCachedWidths)
        f.widths.clear();
    f.widths.insert(text, w);
    return w;
}

double TextMetrics::advanceSum(Face& f, const QString& text)
{
    double sum = 0.0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xFF)
            return -1.0;
        double& advance = f.latin1Advance[u];
        if (advance < 0)
            advance = f.metrics.horizontalAdvance(c);
        sum += advance;
    }
    return sum * f.mmPerPixel;
}

bool TextMetrics::fits(const FontStyle& font, const QString& text, double widthMm)
{
    // Shaping (kerning) moves a text's width by well under this share of it.
    constexpr double kShapingSlack = 0.03;
    const double estimate = advanceSum(face(font), text);
    if (estimate >= 0 && estimate * (1 + kShapingSlack) <= widthMm)
        return true;
    return width(font, text) <= widthMm + units::kEpsilonMm;
}

double TextMetrics::lineHeight(const FontStyle& font) { return face(font).lineHeightMm; }

double TextMetrics::ascent(const FontStyle& font) { return face(font).ascentMm; }

QString TextMetrics::cut(const FontStyle& font, const QString& text, double widthMm, Qt::Alignment alignment)
{
    if (fits(font, text, widthMm))
        return text;
    const bool keepEnd = (alignment & Qt::AlignHorizontal_Mask) & Qt::AlignRight;
    auto part = [&](qsizetype n) { return keepEnd ? text.right(n) : text.left(n); };
    // Longest part that fits, by bisection on its length.
    qsizetype lo = 0, hi = text.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (width(font, part(mid)) <= widthMm + units::kEpsilonMm)
            lo = mid;
        else
            hi = mid - 1;
    }
    return part(lo);
}

QStringList TextMetrics::wrap(const FontStyle& font, const QString& text, double widthMm)
{
    const Face& f = face(font);
    const double lineWidthPixels = widthMm / f.mmPerPixel;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);

    QStringList lines;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, f.font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidthPixels);
            lines << withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace report
