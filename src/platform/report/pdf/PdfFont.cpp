#include "PdfFont.h"
#include "PdfWriter.h"
#include "TrueTypeSubset.h"
#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QtEndian>

namespace report::pdf {
namespace {

qint16 s16(const QByteArray& b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromBigEndian<qint16>(b.constData() + at) : 0;
}

void appendHex16(QByteArray& out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(digits[(v >> shift) & 0xF]);
}

} // namespace

PdfFont::PdfFont(const FontStyle& style, int object) : style_(style), object_(object)
{
    // Measured at its design size, advances come in font units without rounding.
    QFont probe = style.toQFontAtPixels(100);
    raw_ = QRawFont::fromFont(probe);
    const QByteArray head = raw_.fontTable("head");
    if (head.size() >= 20)
        unitsPerEm_ = qFromBigEndian<quint16>(head.constData() + 18);
    raw_.setPixelSize(unitsPerEm_);
    shaper_ = style.toQFontAtPixels(static_cast<int>(unitsPerEm_));
    ascent_ = raw_.ascent() / unitsPerEm_;
    descent_ = raw_.descent() / unitsPerEm_;
    capHeight_ = raw_.capHeight() / unitsPerEm_;
}

PdfFont::Glyph PdfFont::glyph(char32_t code)
{
    if (code < 256 && latin1Known_[code])
        return latin1_[code];
    if (code >= 256) {
        auto it = others_.constFind(code);
        if (it != others_.constEnd())
            return *it;
    }
    const QString s = QString::fromUcs4(&code, 1);
    Glyph g;
    const QList<quint32> indexes = raw_.glyphIndexesForString(s);
    if (!indexes.isEmpty()) {
        g.index = static_cast<quint16>(indexes.front());
        const QList<QPointF> advances = raw_.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
        g.advance = advances.isEmpty() ? 0.0 : advances.front().x() / unitsPerEm_;
    }
    if (code < 256) {
        latin1_[code] = g;
        latin1Known_[code] = true;
    } else {
        others_.insert(code, g);
    }
    return g;
}

double PdfFont::widthEm(const QString& text)
{
    double w = 0;
    for (char32_t c : text.toUcs4())
        w += glyph(c).advance;
    return w;
}

double PdfFont::shapedWidthEm(const QString& text)
{
    // Numbers are most right-aligned texts: among digits and their punctuation only "11" kerns
    // (Liberation Sans, regular and bold), so their width needs no layout run.
    static const QString numeric = QStringLiteral("0123456789.,-/: ");
    bool plain = true;
    int elevens = 0;
    for (qsizetype i = 0; i < text.size() && plain; ++i) {
        plain = numeric.contains(text[i]);
        elevens += i > 0 && text[i] == u'1' && text[i - 1] == u'1';
    }
    if (plain) {
        if (!kernKnown_) {
            kern11_ = QFontMetricsF(shaper_).horizontalAdvance(QStringLiteral("11")) / unitsPerEm_ - 2 * glyph(U'1').advance;
            kernKnown_ = true;
        }
        return widthEm(text) + elevens * kern11_;
    }
    auto it = shaped_.constFind(text);
    if (it != shaped_.constEnd())
        return *it;
    if (shaped_.size() > 4096)
        shaped_.clear();
    const double width = QFontMetricsF(shaper_).horizontalAdvance(text) / unitsPerEm_;
    shaped_.insert(text, width);
    return width;
}

QByteArray PdfFont::encode(const QString& text, double& widthEm)
{
    QByteArray out;
    out.reserve(text.size() * 4 + 2);
    out.append('<');
    widthEm = 0;
    auto add = [&](char32_t c) {
        const Glyph g = glyph(c);
        widthEm += g.advance;
        appendHex16(out, g.index);
        used_.emplace(g.index, Use{c, g.advance});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            add(QChar::surrogateToUcs4(ch, text[i + 1]));
            ++i;
        } else {
            add(ch.unicode());
        }
    }
    out.append('>');
    return out;
}

QString PdfFont::postScriptName() const
{
    // The font's own PostScript name (name 6), Windows or Macintosh record.
    const QByteArray names = raw_.fontTable("name");
    auto u16 = [&](qsizetype at) -> int { return at + 2 <= names.size() ? qFromBigEndian<quint16>(names.constData() + at) : 0; };
    const int count = u16(2), strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + i * 12;
        const int platform = u16(record), id = u16(record + 6), length = u16(record + 8), offset = u16(record + 10);
        if (id != 6 || strings + offset + length > names.size())
            continue;
        const QByteArray raw = names.mid(strings + offset, length);
        if (platform == 3) {
            QString name;
            for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
                name += QChar(qFromBigEndian<quint16>(raw.constData() + k));
            if (!name.isEmpty())
                return name;
        } else if (platform == 1 && !raw.isEmpty()) {
            return QString::fromLatin1(raw);
        }
    }
    QString name = raw_.familyName().remove(' ');
    if (style_.bold && style_.italic)
        name += QStringLiteral("-BoldItalic");
    else if (style_.bold)
        name += QStringLiteral("-Bold");
    else if (style_.italic)
        name += QStringLiteral("-Italic");
    return name;
}

void PdfFont::write(PdfWriter& out) const
{
    std::set<quint16> glyphs;
    for (const auto& [g, c] : used_)
        glyphs.insert(g);
    const QByteArray file = subsetTrueType([this](const char* tag) { return raw_.fontTable(tag); }, glyphs);

    // A subset is named by a tag of six capitals, here derived from the glyphs it holds so
    // that the same document always gets the same name.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (quint16 g : glyphs)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&g), sizeof g));
    const QByteArray digest = hash.result();
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag.append(static_cast<char>('A' + static_cast<quint8>(digest[i]) % 26));
    const QByteArray baseName = tag + '+' + postScriptName().toLatin1();

    const int descendant = out.reserve();
    const int descriptor = out.reserve();
    const int fontFile = out.reserve();
    const int toUnicode = out.reserve();

    out.beginObject(object_);
    out.raw("<< /Type /Font /Subtype /Type0 /BaseFont /" + baseName + " /Encoding /Identity-H /DescendantFonts [");
    out.ref(descendant);
    out.raw("] /ToUnicode ");
    out.ref(toUnicode);
    out.raw(" >>");
    out.endObject();

    QByteArray widths = "[";
    for (const auto& [g, c] : used_) {
        widths += QByteArray::number(g) + " [";
        widths += PdfWriter::number(c.advance * 1000.0);
        widths += "] ";
    }
    widths += ']';
    out.beginObject(descendant);
    out.raw("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseName
            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ");
    out.ref(descriptor);
    out.raw(" /CIDToGIDMap /Identity /DW 0 /W " + widths + " >>");
    out.endObject();

    const QByteArray headTable = raw_.fontTable("head");
    auto em = [&](qsizetype at) { return PdfWriter::number(s16(headTable, at) * 1000.0 / unitsPerEm_); };
    const int flags = 32 | (style_.italic ? 64 : 0);
    out.beginObject(descriptor);
    out.raw("<< /Type /FontDescriptor /FontName /" + baseName + " /Flags " + QByteArray::number(flags) + " /FontBBox ["
            + em(36) + ' ' + em(38) + ' ' + em(40) + ' ' + em(42) + "] /ItalicAngle " + (style_.italic ? "-12" : "0")
            + " /Ascent " + PdfWriter::number(ascent_ * 1000) + " /Descent " + PdfWriter::number(-descent_ * 1000)
            + " /CapHeight " + PdfWriter::number(capHeight_ * 1000) + " /StemV " + (style_.bold ? "120" : "80")
            + " /FontFile2 ");
    out.ref(fontFile);
    out.raw(" >>");
    out.endObject();

    out.stream(fontFile, file, "/Length1 " + QByteArray::number(file.size()));

    QByteArray cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
                      "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
    std::vector<std::pair<quint16, char32_t>> entries;
    for (const auto& [g, use] : used_)
        entries.emplace_back(g, use.code);
    for (size_t from = 0; from < entries.size(); from += 100) {
        const size_t to = std::min(entries.size(), from + 100);
        cmap += QByteArray::number(static_cast<qulonglong>(to - from)) + " beginbfchar\n";
        for (size_t i = from; i < to; ++i) {
            QByteArray line = "<";
            appendHex16(line, entries[i].first);
            line += "> <";
            const QString s = QString::fromUcs4(&entries[i].second, 1);
            for (QChar unit : s)
                appendHex16(line, unit.unicode());
            line += ">\n";
            cmap += line;
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    out.stream(toUnicode, cmap);
}

} // namespace report::pdf
