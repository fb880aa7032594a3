#include "RowStore.h"
#include <algorithm>

namespace db {

void RowStore::reset(int width)
{
    blocks_.clear();
    width_ = std::max(width, 0);
    size_ = 0;
}

void RowStore::append(Row& row)
{
    if (size_ % kBlockRows == 0)
        blocks_.push_back(std::make_unique<QVariant[]>(static_cast<size_t>(kBlockRows) * static_cast<size_t>(width_)));
    QVariant* out = &blocks_.back()[static_cast<size_t>(size_ % kBlockRows * width_)];
    const size_t count = std::min(row.size(), static_cast<size_t>(width_));
    for (size_t i = 0; i < count; ++i)
        out[i] = std::move(row[i]);
    ++size_;
}

} // namespace db
