#include "TextMetrics.h"
#include "Units.h"
#include <QTextLayout>
#include <QTextOption>

namespace report {
namespace {
// Large enough that rounding of advances is far below a hundredth of a millimetre.
constexpr int kReferencePixels = 1000;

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

const TextMetrics::Face& TextMetrics::face(const FontSpec& spec)
{
    auto it = faces_.find(spec);
    if (it == faces_.end()) {
        QFont font = spec.toQFontAtPixels(kReferencePixels);
        QFontMetricsF metrics(font);
        const double mmPerPixel = units::pointsToMm(spec.pointSize) / kReferencePixels;
        auto face = std::make_unique<Face>(Face{font, metrics, mmPerPixel, metrics.lineSpacing() * mmPerPixel});
        it = faces_.emplace(spec, std::move(face)).first;
    }
    return *it->second;
}

double TextMetrics::width(const FontSpec& font, const QString& text)
{
    const Face& f = face(font);
    return f.metrics.horizontalAdvance(text) * f.mmPerPixel;
}

double TextMetrics::lineHeight(const FontSpec& font) { return face(font).lineHeightMm; }

QString TextMetrics::cut(const FontSpec& font, const QString& text, double widthMm, Qt::Alignment alignment)
{
    if (width(font, text) <= widthMm + units::kEpsilonMm)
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

QStringList TextMetrics::wrap(const FontSpec& font, const QString& text, double widthMm)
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
