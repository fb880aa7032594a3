#pragma once
#include "Types.h"
#include <memory>
#include <vector>

namespace db {

// The rows a query has fetched, kept so that a grid can move back: the values of rows of one
// width, held in blocks of rows. Keeping a million rows costs one allocation per block rather
// than one per row, and rows already held are never moved again.
class RowStore {
public:
    // Empties the store for rows of `width` values.
    void reset(int width);
    // Moves the row's values in; `row` keeps its size, its values become null.
    void append(Row& row);

    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int width() const { return width_; }
    // A value of a held row; the caller checks the bounds.
    const QVariant& at(int row, int field) const { return slot(row, field); }
    QVariant& at(int row, int field) { return slot(row, field); }

private:
    static constexpr int kBlockRows = 256;
    QVariant& slot(int row, int field) const
    {
        return blocks_[static_cast<size_t>(row / kBlockRows)][static_cast<size_t>(row % kBlockRows * width_ + field)];
    }

    int width_ = 0;
    int size_ = 0;
    std::vector<std::unique_ptr<QVariant[]>> blocks_;
};

} // namespace db
