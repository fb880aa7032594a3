#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace xlsx {

// Writes a zip archive entry by entry, each deflated as it is streamed in (fast compression:
// a workbook is read far more often than it is made, but it is made while someone waits).
// Archives up to 4 GiB; larger ones fail.
class ZipWriter {
public:
    // Takes an open, empty, seekable file; does not own it.
    explicit ZipWriter(std::FILE* file);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void begin(const QString& name);
    void write(const char* data, size_t size);
    void write(const QByteArray& data) { write(data.constData(), size_t(data.size())); }
    void end();
    // Writes the central directory. Throws XlsxError on any write failure, here or before.
    void finish();

private:
    struct Entry {
        QByteArray name;
        uint32_t crc = 0;
        uint64_t compressed = 0;
        uint64_t size = 0;
        uint64_t offset = 0;
    };
    void deflateChunk(const char* data, size_t size, bool last);
    void put(const void* data, size_t size);
    void fail(const char* what) const;

    std::FILE* file_;
    std::vector<Entry> entries_;
    struct Stream;
    Stream* stream_ = nullptr;
    std::vector<char> out_;
};

} // namespace xlsx
