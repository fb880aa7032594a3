#include "ZipWriter.h"
#include "StreamWorkbook.h"
#include <zlib.h>

namespace xlsx {
namespace {

constexpr uint16_t kVersion = 20;        // 2.0: deflate
constexpr uint16_t kUtf8Names = 0x0800;  // general purpose flag bit 11
constexpr uint16_t kDosTime = 0;         // 00:00:00
constexpr uint16_t kDosDate = (1 << 5) | 1;   // 1980-01-01: the same bytes on every run

void le16(QByteArray& b, uint16_t v)
{
    b.append(char(v & 0xff)).append(char(v >> 8));
}

void le32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

uint32_t narrow(uint64_t v)
{
    if (v > 0xffffffffu)
        throw XlsxError("the workbook is larger than 4 GiB");
    return uint32_t(v);
}

} // namespace

struct ZipWriter::Stream {
    z_stream z{};
    uint32_t crc = 0;
    uint64_t size = 0;
    uint64_t compressed = 0;
};

ZipWriter::ZipWriter(std::FILE* file) : file_(file), out_(256 * 1024) {}

ZipWriter::~ZipWriter()
{
    if (stream_) {
        deflateEnd(&stream_->z);
        delete stream_;
    }
}

void ZipWriter::fail(const char* what) const
{
    throw XlsxError(std::string("cannot write the workbook: ") + what);
}

void ZipWriter::put(const void* data, size_t size)
{
    if (size && std::fwrite(data, 1, size, file_) != size)
        fail("disk write failed");
}

void ZipWriter::begin(const QString& name)
{
    Entry entry;
    entry.name = name.toUtf8();
    const long at = std::ftell(file_);
    if (at < 0)
        fail("cannot tell the position");
    entry.offset = uint64_t(at);
    entries_.push_back(entry);
    // Sizes and CRC are written here as zeros and filled in by end().
    QByteArray header;
    le32(header, 0x04034b50);
    le16(header, kVersion);
    le16(header, kUtf8Names);
    le16(header, Z_DEFLATED);
    le16(header, kDosTime);
    le16(header, kDosDate);
    le32(header, 0);
    le32(header, 0);
    le32(header, 0);
    le16(header, uint16_t(entry.name.size()));
    le16(header, 0);
    header.append(entry.name);
    put(header.constData(), size_t(header.size()));

    stream_ = new Stream;
    if (deflateInit2(&stream_->z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail("cannot start compressing");
}

void ZipWriter::deflateChunk(const char* data, size_t size, bool last)
{
    z_stream& z = stream_->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    int result = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(out_.data());
        z.avail_out = uInt(out_.size());
        result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR)
            fail("compression failed");
        const size_t produced = out_.size() - z.avail_out;
        put(out_.data(), produced);
        stream_->compressed += produced;
    } while (z.avail_out == 0 || (last && result != Z_STREAM_END));
}

void ZipWriter::write(const char* data, size_t size)
{
    // zlib counts in 32 bits: feed large blocks in pieces.
    while (size > 0) {
        const size_t piece = std::min<size_t>(size, 1u << 30);
        stream_->crc = uint32_t(crc32(stream_->crc, reinterpret_cast<const Bytef*>(data), uInt(piece)));
        stream_->size += piece;
        deflateChunk(data, piece, false);
        data += piece;
        size -= piece;
    }
}

void ZipWriter::end()
{
    deflateChunk(nullptr, 0, true);
    deflateEnd(&stream_->z);
    Entry& entry = entries_.back();
    entry.crc = stream_->crc;
    entry.size = stream_->size;
    entry.compressed = stream_->compressed;
    delete stream_;
    stream_ = nullptr;

    const long here = std::ftell(file_);
    QByteArray sizes;
    le32(sizes, entry.crc);
    le32(sizes, narrow(entry.compressed));
    le32(sizes, narrow(entry.size));
    if (here < 0 || std::fseek(file_, long(entry.offset + 14), SEEK_SET) != 0)
        fail("cannot seek");
    put(sizes.constData(), size_t(sizes.size()));
    if (std::fseek(file_, here, SEEK_SET) != 0)
        fail("cannot seek");
}

void ZipWriter::finish()
{
    const long start = std::ftell(file_);
    if (start < 0)
        fail("cannot tell the position");
    QByteArray directory;
    for (const Entry& e : entries_) {
        le32(directory, 0x02014b50);
        le16(directory, kVersion);
        le16(directory, kVersion);
        le16(directory, kUtf8Names);
        le16(directory, Z_DEFLATED);
        le16(directory, kDosTime);
        le16(directory, kDosDate);
        le32(directory, e.crc);
        le32(directory, narrow(e.compressed));
        le32(directory, narrow(e.size));
        le16(directory, uint16_t(e.name.size()));
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le32(directory, 0);
        le32(directory, narrow(e.offset));
        directory.append(e.name);
    }
    QByteArray tail;
    le32(tail, 0x06054b50);
    le16(tail, 0);
    le16(tail, 0);
    le16(tail, uint16_t(entries_.size()));
    le16(tail, uint16_t(entries_.size()));
    le32(tail, narrow(uint64_t(directory.size())));
    le32(tail, narrow(uint64_t(start)));
    le16(tail, 0);
    put(directory.constData(), size_t(directory.size()));
    put(tail.constData(), size_t(tail.size()));
    if (std::fflush(file_) != 0)
        fail("disk write failed");
}

} // namespace xlsx
