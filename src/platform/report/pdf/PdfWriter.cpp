#include "PdfWriter.h"
#include <QString>
#include <charconv>
#include <cmath>
#include <zlib.h>

namespace report::pdf {

void appendNumber(QByteArray& out, double value)
{
    if (std::abs(value) < 0.0005)
        value = 0.0;
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    if (ec != std::errc()) {
        out.append('0');
        return;
    }
    char* last = end;
    while (last > buffer && last[-1] == '0')
        --last;
    if (last > buffer && last[-1] == '.')
        --last;
    out.append(buffer, last - buffer);
}

QByteArray PdfWriter::number(double value)
{
    QByteArray out;
    appendNumber(out, value);
    return out;
}

QByteArray PdfWriter::text(const QString& value)
{
    bool ascii = true;
    for (QChar c : value)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii) {
        QByteArray out = "(";
        for (QChar c : value) {
            if (c == '(' || c == ')' || c == '\\')
                out.append('\\');
            out.append(static_cast<char>(c.unicode()));
        }
        return out + ')';
    }
    QByteArray out = "<FEFF";
    for (QChar c : value)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

PdfWriter::PdfWriter(QIODevice& device) : device_(device)
{
    offsets_.push_back(0);   // object 0 is the free list's head
    raw("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void PdfWriter::write(const char* data, qsizetype size)
{
    if (device_.write(data, size) != size)
        failed_ = true;
    position_ += size;
}

int PdfWriter::reserve()
{
    offsets_.push_back(-1);
    return static_cast<int>(offsets_.size() - 1);
}

void PdfWriter::beginObject(int number)
{
    offsets_[static_cast<size_t>(number)] = position_;
    raw(QByteArray::number(number) + " 0 obj\n");
}

void PdfWriter::raw(const QByteArray& text) { write(text.constData(), text.size()); }

void PdfWriter::ref(int number) { raw(QByteArray::number(number) + " 0 R"); }

void PdfWriter::endObject() { raw("\nendobj\n"); }

void PdfWriter::stream(int number, const QByteArray& data, const QByteArray& extra, bool quick)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray packed(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  static_cast<uLong>(data.size()), quick ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION)
        != Z_OK) {
        failed_ = true;
        return;
    }
    packed.truncate(static_cast<qsizetype>(size));
    beginObject(number);
    raw("<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode" + (extra.isEmpty() ? "" : " ")
        + extra + " >>\nstream\n");
    raw(packed);
    raw("\nendstream");
    endObject();
}

void PdfWriter::finish(int catalog, int info)
{
    const qint64 xref = position_;
    QByteArray table = "xref\n0 " + QByteArray::number(static_cast<qulonglong>(offsets_.size())) + "\n";
    table += "0000000000 65535 f \n";
    raw(table);
    for (size_t i = 1; i < offsets_.size(); ++i) {
        if (offsets_[i] < 0)
            failed_ = true;
        raw(QByteArray::number(std::max<qint64>(0, offsets_[i])).rightJustified(10, '0') + " 00000 n \n");
    }
    raw("trailer\n<< /Size " + QByteArray::number(static_cast<qulonglong>(offsets_.size())) + " /Root "
        + QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n");
}

} // namespace report::pdf
