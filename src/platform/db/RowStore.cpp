#include "RowStore.h"
#include "DbError.h"
#include <algorithm>
#include <cstring>
#include <limits>

namespace db {

namespace {

bool isAscii(const char* data, qsizetype size)
{
    quint64 bits = 0;
    const auto word = [data](qsizetype at) {
        quint64 w;
        std::memcpy(&w, data + at, sizeof w);
        return w;
    };
    if (size >= 8) {
        for (qsizetype i = 0; i + 8 <= size; i += 8)
            bits |= word(i);
        bits |= word(size - 8);   // the bytes after the last whole word, with some read again
    } else {
        for (qsizetype i = 0; i < size; ++i)
            bits |= quint8(data[i]);
    }
    return (bits & 0x8080808080808080ULL) == 0;
}

} // namespace

QByteArrayView RowStore::RowRef::bytes(int field) const
{
    const Cell& c = cells_[field];
    // An empty text keeps a real (empty) string, as SQLite gives one, even from an empty buffer.
    if (c.bytes.size == 0)
        return QByteArrayView("", 0);
    return QByteArrayView(block_->text + c.bytes.offset, qsizetype(c.bytes.size));
}

QString RowStore::RowRef::text(int field) const
{
    // The same string either way; widening ASCII costs about half as much as decoding UTF-8.
    return kind(field) == CellKind::AsciiText ? QString::fromLatin1(bytes(field)) : QString::fromUtf8(bytes(field));
}

QVariant RowStore::RowRef::variant(int field) const
{
    switch (kind(field)) {
    case CellKind::Null:
        return {};
    case CellKind::Integer:
        return QVariant(qlonglong(integer(field)));
    case CellKind::Float:
        return QVariant(real(field));
    case CellKind::DayCount:
        return QVariant(dateTime(field));
    case CellKind::Text:
    case CellKind::AsciiText:
        return QVariant(text(field));
    case CellKind::Blob: {
        // SQLite gives no bytes, so a null array, for an empty blob.
        const QByteArrayView b = bytes(field);
        return QVariant(b.isEmpty() ? QByteArray() : b.toByteArray());
    }
    case CellKind::Edited:
        return store_->edits_[cells_[field].edit];
    }
    return {};
}

void RowStore::reset(int width)
{
    if (!blocks_.empty())
        lastTextSize_ = blocks_.back().textSize;
    blocks_.clear();
    edits_.clear();
    arena_.rewind();   // a unidirectional walk's next rowset takes the same memory
    last_ = {};
    width_ = std::max(width, 0);
    size_ = 0;
}

void RowStore::startBlock()
{
    const size_t cellCount = size_t(kBlockRows) * size_t(width_);
    // The next block's texts are likely to take as much room as the last one's.
    const quint32 textSize = blocks_.empty() ? lastTextSize_ : blocks_.back().textSize;
    Block& b = blocks_.emplace_back();
    b.cells = static_cast<Cell*>(arena_.take(cellCount * sizeof(Cell)));
    b.kinds = static_cast<CellKind*>(arena_.take(cellCount * sizeof(CellKind)));
    if (textSize > 0) {
        b.text = static_cast<char*>(arena_.take(textSize));
        b.textCapacity = textSize;
    }
    last_ = {b.cells, b.kinds, &b};
}

void RowStore::growText(size_t needed)
{
    Block& b = *last_.block;
    const size_t capacity = std::max({size_t(b.textCapacity) * 2, size_t(b.textSize) + needed, size_t(256)});
    auto* text = static_cast<char*>(arena_.take(capacity));   // the old room stays in the arena until a reset
    if (b.textSize > 0)
        std::memcpy(text, b.text, b.textSize);
    b.text = text;
    b.textCapacity = quint32(std::min<size_t>(capacity, std::numeric_limits<quint32>::max()));
}

void RowStore::setText(int field, const char* utf8, qsizetype size)
{
    putBytes(field, isAscii(utf8, size) ? CellKind::AsciiText : CellKind::Text, utf8, size);
}

void RowStore::putBytes(int field, CellKind kind, const char* data, qsizetype size)
{
    Block& b = *last_.block;
    constexpr size_t kLimit = std::numeric_limits<quint32>::max();
    if (size < 0 || size_t(size) > kLimit - b.textSize)
        throw DbError(QStringLiteral("ORA-04030: out of process memory"));
    const quint32 offset = b.textSize;
    if (size > 0) {
        if (size_t(size) > size_t(b.textCapacity - b.textSize))
            growText(size_t(size));
        std::memcpy(b.text + offset, data, size_t(size));
        b.textSize += quint32(size);
    }
    // Only once the bytes are in: a failed append leaves the cell null.
    Cell& c = put(field, kind);
    c.bytes.offset = offset;
    c.bytes.size = quint32(size);
}

void RowStore::dropLastRow()
{
    if (size_ == 0)
        return;
    --size_;
    if (size_ % kBlockRows == 0)
        blocks_.pop_back();   // the next row starts a block again
    if (size_ == 0) {
        last_ = {};
        return;
    }
    const int row = size_ - 1;
    Block& b = blocks_[size_t(row / kBlockRows)];
    last_ = {&b.cells[first(row)], &b.kinds[first(row)], &b};
}

void RowStore::setVariant(int row, int field, const QVariant& value)
{
    Block& b = blocks_[size_t(row / kBlockRows)];
    const size_t i = first(row) + size_t(field);
    if (b.kinds[i] == CellKind::Edited) {
        edits_[b.cells[i].edit] = value;
        return;
    }
    edits_.push_back(value);
    b.kinds[i] = CellKind::Edited;
    b.cells[i].edit = edits_.size() - 1;
}

} // namespace db
