#include "RowStore.h"
#include "DbError.h"
#include <algorithm>
#include <limits>

namespace db {

void RowStore::reset(int width)
{
    blocks_.clear();
    edits_.clear();
    last_ = {};
    width_ = std::max(width, 0);
    size_ = 0;
}

void RowStore::appendRow()
{
    const size_t cellCount = size_t(kBlockRows) * size_t(width_);
    if (size_ % kBlockRows == 0) {
        Block b;
        b.cells = std::make_unique_for_overwrite<Cell[]>(cellCount);
        b.kinds = std::make_unique_for_overwrite<CellKind[]>(cellCount);
        // The next block's texts are likely to take as much room as the last one's.
        if (!blocks_.empty())
            b.buffer.reserve(blocks_.back().buffer.size());
        blocks_.push_back(std::move(b));
    }
    Block& b = blocks_.back();
    const size_t first = index(size_, 0);
    last_ = {&b.cells[first], &b.kinds[first], &b};
    std::fill_n(last_.kinds, width_, CellKind::Null);
    ++size_;
}

void RowStore::putBytes(int field, CellKind kind, const char* data, qsizetype size)
{
    std::vector<char>& buffer = last_.block->buffer;
    constexpr size_t kLimit = std::numeric_limits<quint32>::max();
    if (size < 0 || size_t(size) > kLimit - buffer.size())
        throw DbError(QStringLiteral("ORA-04030: out of process memory"));
    Cell& c = put(field, kind);
    c.bytes.offset = quint32(buffer.size());
    c.bytes.size = quint32(size);
    buffer.insert(buffer.end(), data, data + size);
}

QByteArrayView RowStore::bytes(int row, int field) const
{
    const Cell& c = cell(row, field);
    // An empty text keeps a real (empty) string, as SQLite gives one, even from an empty buffer.
    if (c.bytes.size == 0)
        return QByteArrayView("", 0);
    return QByteArrayView(block(row).buffer.data() + c.bytes.offset, qsizetype(c.bytes.size));
}

QVariant RowStore::variant(int row, int field) const
{
    switch (kind(row, field)) {
    case CellKind::Null:
        return {};
    case CellKind::Integer:
        return QVariant(qlonglong(integer(row, field)));
    case CellKind::Float:
        return QVariant(real(row, field));
    case CellKind::DayCount:
        return QVariant(dateTime(row, field));
    case CellKind::Text:
        return QVariant(QString::fromUtf8(bytes(row, field)));
    case CellKind::Blob: {
        // SQLite gives no bytes, so a null array, for an empty blob.
        const QByteArrayView b = bytes(row, field);
        return QVariant(b.isEmpty() ? QByteArray() : b.toByteArray());
    }
    case CellKind::Edited:
        return edits_[cell(row, field).edit];
    }
    return {};
}

void RowStore::setVariant(int row, int field, const QVariant& value)
{
    Block& b = blocks_[size_t(row / kBlockRows)];
    const size_t i = index(row, field);
    if (b.kinds[i] == CellKind::Edited) {
        edits_[b.cells[i].edit] = value;
        return;
    }
    edits_.push_back(value);
    b.kinds[i] = CellKind::Edited;
    b.cells[i].edit = edits_.size() - 1;
}

} // namespace db
