#include "TrueTypeSubset.h"
#include <QtEndian>
#include <map>
#include <vector>

namespace report::pdf {
namespace {

quint16 u16(const QByteArray& b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}
void put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}
void put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

quint32 checksum(const QByteArray& data)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? static_cast<quint8>(data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Glyph numbers a composite glyph is built from.
std::vector<quint16> components(const QByteArray& glyph)
{
    std::vector<quint16> out;
    if (glyph.size() < 10 || static_cast<qint16>(u16(glyph, 0)) >= 0)
        return out;
    constexpr quint16 argsAreWords = 0x1, haveScale = 0x8, moreComponents = 0x20, xyScale = 0x40, twoByTwo = 0x80;
    qsizetype at = 10;
    for (quint16 flags = moreComponents; (flags & moreComponents) && at + 4 <= glyph.size();) {
        flags = u16(glyph, at);
        out.push_back(u16(glyph, at + 2));
        at += 4 + ((flags & argsAreWords) ? 4 : 2);
        if (flags & haveScale)
            at += 2;
        else if (flags & xyScale)
            at += 4;
        else if (flags & twoByTwo)
            at += 8;
    }
    return out;
}

} // namespace

QByteArray subsetTrueType(const std::function<QByteArray(const char*)>& table, const std::set<quint16>& wanted)
{
    QByteArray head = table("head");
    const QByteArray maxp = table("maxp");
    const QByteArray loca = table("loca");
    const QByteArray glyf = table("glyf");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
        return {};
    const int glyphCount = u16(maxp, 4);
    const bool longOffsets = u16(head, 50) != 0;
    auto offset = [&](int g) -> quint32 { return longOffsets ? u32(loca, g * 4) : u16(loca, g * 2) * 2u; };
    auto outline = [&](int g) -> QByteArray {
        if (g < 0 || g >= glyphCount)
            return {};
        const quint32 from = offset(g), to = offset(g + 1);
        return to > from && to <= static_cast<quint32>(glyf.size()) ? glyf.mid(from, to - from) : QByteArray();
    };

    std::set<quint16> keep{0};   // .notdef always
    std::vector<quint16> todo(wanted.begin(), wanted.end());
    while (!todo.empty()) {
        const quint16 g = todo.back();
        todo.pop_back();
        if (g >= glyphCount || !keep.insert(g).second)
            continue;
        for (quint16 part : components(outline(g)))
            todo.push_back(part);
    }

    // Glyphs up to the highest kept; the rest of the font's numbers are not used.
    const int lastGlyph = *keep.rbegin();
    QByteArray newGlyf, newLoca;
    for (int g = 0; g <= lastGlyph; ++g) {
        put32(newLoca, static_cast<quint32>(newGlyf.size()));
        if (keep.count(static_cast<quint16>(g))) {
            newGlyf += outline(g);
            while (newGlyf.size() % 4)
                newGlyf.append('\0');
        }
    }
    put32(newLoca, static_cast<quint32>(newGlyf.size()));

    QByteArray newMaxp = maxp;
    qToBigEndian<quint16>(static_cast<quint16>(lastGlyph + 1), newMaxp.data() + 4);
    qToBigEndian<quint16>(1, head.data() + 50);   // long offsets
    qToBigEndian<quint32>(0, head.data() + 8);    // checksum adjustment, set below

    // Horizontal metrics for the glyphs kept in number; the font's tail of equal advances goes.
    QByteArray hhea = table("hhea");
    const QByteArray hmtx = table("hmtx");
    QByteArray newHmtx;
    if (hhea.size() >= 36) {
        const int metrics = u16(hhea, 34);
        for (int g = 0; g <= lastGlyph; ++g) {
            const int m = std::min(g, metrics - 1);
            put16(newHmtx, u16(hmtx, m * 4));
            put16(newHmtx, g < metrics ? u16(hmtx, g * 4 + 2) : u16(hmtx, metrics * 4 + (g - metrics) * 2));
        }
        qToBigEndian<quint16>(static_cast<quint16>(lastGlyph + 1), hhea.data() + 34);
    }

    std::map<QByteArray, QByteArray> tables{{"head", head}, {"hhea", hhea},     {"hmtx", newHmtx},
                                           {"maxp", newMaxp}, {"loca", newLoca}, {"glyf", newGlyf}};
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        const QByteArray t = table(tag);
        if (!t.isEmpty())
            tables.emplace(tag, t);
    }

    const auto count = static_cast<quint16>(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, count);
    put16(file, static_cast<quint16>(power * 16));
    put16(file, log2);
    put16(file, static_cast<quint16>(count * 16 - power * 16));
    quint32 at = 12 + 16u * count;
    qsizetype headAt = 0;
    QByteArray body;
    for (const auto& [tag, data] : tables) {
        file.append(tag.left(4));
        put32(file, checksum(data));
        put32(file, at + static_cast<quint32>(body.size()));
        put32(file, static_cast<quint32>(data.size()));
        if (tag == "head")
            headAt = at + body.size();
        body += data;
        while (body.size() % 4)
            body.append('\0');
    }
    file += body;
    qToBigEndian<quint32>(0xB1B0AFBAu - checksum(file), file.data() + headAt + 8);
    return file;
}

} // namespace report::pdf
