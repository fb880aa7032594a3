#pragma once
#include <QByteArray>
#include <QIODevice>
#include <vector>

namespace report::pdf {

// The file structure of a PDF: numbered objects written in any order (a number may be
// reserved before its object is written), compressed streams, the cross-reference table and
// the trailer. Writes straight to the device, so memory holds only one object at a time.
class PdfWriter {
public:
    explicit PdfWriter(QIODevice& device);

    // A new object number, written later.
    int reserve();
    void beginObject(int number);
    void raw(const QByteArray& text);
    void ref(int number);
    void endObject();
    // A whole object holding a stream, deflated; `extra` goes into its dictionary. `quick` trades
    // some size for speed, for the streams written once per page.
    void stream(int number, const QByteArray& data, const QByteArray& extra = {}, bool quick = false);
    // Cross-reference table and trailer; every reserved object must have been written.
    void finish(int catalog, int info);

    // A number as PDF writes it: at most three decimals, no trailing zeros.
    static QByteArray number(double value);
    // A text string (UTF-16 with a byte order mark when not plain ASCII).
    static QByteArray text(const QString& value);

    bool failed() const { return failed_; }

private:
    void write(const char* data, qsizetype size);

    QIODevice& device_;
    qint64 position_ = 0;
    std::vector<qint64> offsets_;   // per object number, -1 while not written
    bool failed_ = false;
};

// Appends a number as PdfWriter::number does, without a temporary.
void appendNumber(QByteArray& out, double value);

} // namespace report::pdf
