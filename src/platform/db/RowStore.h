#pragma once
#include "CivilTime.h"
#include "RowArena.h"
#include <QByteArrayView>
#include <QVariant>
#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace db {

// How a fetched value is kept. The driver picks it from the column's type and the value's
// storage; it becomes a QVariant only when read.
enum class CellKind : quint8 {
    Null,
    Integer,    // qint64
    Float,      // double
    DayCount,   // double, a date (see CivilTime.h)
    Text,       // UTF-8 bytes
    AsciiText,  // a text of ASCII bytes only: read without decoding
    Blob,       // bytes
    Edited,     // a QVariant set by a cached edit
};

// The rows a query has fetched, kept so that a grid can move back: plain cells of rows of one
// width, held in blocks of rows whose texts share one byte buffer. Keeping a million rows costs
// a few allocations per block rather than one per value, and rows already held never move. The
// blocks live in the store's arena (RowArena.h).
class RowStore {
    union Cell {
        qint64 integer;
        double real;
        struct {
            quint32 offset;
            quint32 size;
        } bytes;       // Text, AsciiText and Blob: a range of the block's buffer
        size_t edit;   // Edited: an index into edits_
    };
    struct Block {
        Cell* cells = nullptr;
        CellKind* kinds = nullptr;
        char* text = nullptr;   // the texts and blobs of the block's rows, one after another
        quint32 textSize = 0;
        quint32 textCapacity = 0;
    };

public:
    // The cells of one held row, found once for several reads; valid while the store keeps the
    // row (appending moves no row). The caller checks the field's bounds and reads what the kind
    // says.
    class RowRef {
    public:
        CellKind kind(int field) const { return kinds_[field]; }
        qint64 integer(int field) const { return cells_[field].integer; }
        double real(int field) const { return cells_[field].real; }
        QByteArrayView bytes(int field) const;
        QString text(int field) const;   // Text and AsciiText
        QDateTime dateTime(int field) const { return fromDayCount(real(field)); }
        // null, qlonglong, double, QDateTime, QString, QByteArray or what an edit set.
        QVariant variant(int field) const;

    private:
        friend class RowStore;
        const RowStore* store_ = nullptr;
        const Block* block_ = nullptr;
        const Cell* cells_ = nullptr;
        const CellKind* kinds_ = nullptr;
    };

    // Empties the store for rows of `width` values. The arena's first chunk is kept for the next
    // rows: a unidirectional walk empties the store at every rowset.
    void reset(int width);

    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int width() const { return width_; }
    // A held row; the caller checks the bounds.
    RowRef row(int row) const
    {
        const Block& b = blocks_[size_t(row / kBlockRows)];
        RowRef r;
        r.store_ = this;
        r.block_ = &b;
        r.cells_ = &b.cells[first(row)];
        r.kinds_ = &b.kinds[first(row)];
        return r;
    }
    QVariant variant(int row, int field) const { return this->row(row).variant(field); }

    // Appending: a new row of null cells, then one set call per non-null value. Throws DbError
    // when a block's texts outgrow what a cell can address.
    void appendRow()
    {
        if (size_ % kBlockRows == 0) {
            startBlock();
        } else {
            last_.cells += width_;
            last_.kinds += width_;
        }
        std::fill_n(last_.kinds, width_, CellKind::Null);
        ++size_;
    }
    void setInteger(int field, qint64 value) { put(field, CellKind::Integer).integer = value; }
    void setFloat(int field, double value) { put(field, CellKind::Float).real = value; }
    // A whole number of a NUMBER field: a float where a double holds it exactly (within 2^53),
    // the integer itself beyond, so that no digit of a large id is lost.
    void setWholeNumber(int field, qint64 value)
    {
        constexpr qint64 kExactInDouble = qint64(1) << 53;
        if (value >= -kExactInDouble && value <= kExactInDouble)
            setFloat(field, double(value));
        else
            setInteger(field, value);
    }
    void setDayCount(int field, double days) { put(field, CellKind::DayCount).real = days; }
    void setText(int field, const char* utf8, qsizetype size);
    void setBlob(int field, const void* data, qsizetype size)
    {
        putBytes(field, CellKind::Blob, static_cast<const char*>(data), size);
    }

    // Takes back the row appended last, as when filling it failed.
    void dropLastRow();

    // Cached edit: the cell holds `value` from now on.
    void setVariant(int row, int field, const QVariant& value);

private:
    static constexpr int kBlockRows = 256;

    size_t first(int row) const { return size_t(row % kBlockRows) * size_t(width_); }
    Cell& put(int field, CellKind kind)
    {
        last_.kinds[field] = kind;
        return last_.cells[field];
    }
    void putBytes(int field, CellKind kind, const char* data, qsizetype size);
    void startBlock();   // a new block, its first row the last row
    void growText(size_t needed);   // room for `needed` more bytes in the last block's texts

    struct LastRow {
        Cell* cells = nullptr;
        CellKind* kinds = nullptr;
        Block* block = nullptr;
    };

    int width_ = 0;
    int size_ = 0;
    std::deque<Block> blocks_;   // a deque: appending a block moves none of the others
    RowArena arena_;             // the blocks' cells and texts
    quint32 lastTextSize_ = 0;   // of the last block filled, to size the next one's texts
    LastRow last_;
    std::vector<QVariant> edits_;
};

} // namespace db
