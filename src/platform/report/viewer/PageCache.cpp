#include "PageCache.h"

namespace report {

const QImage* PageCache::find(const Key& key)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            entries_.splice(entries_.begin(), entries_, it);
            return &entries_.front().image;
        }
    }
    return nullptr;
}

const QImage& PageCache::insert(const Key& key, QImage image)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            bytes_ -= it->image.sizeInBytes();
            entries_.erase(it);
            break;
        }
    }
    bytes_ += image.sizeInBytes();
    entries_.push_front(Entry{key, std::move(image)});
    while (bytes_ > budget_ && entries_.size() > 1) {
        bytes_ -= entries_.back().image.sizeInBytes();
        entries_.pop_back();
    }
    return entries_.front().image;
}

void PageCache::clear()
{
    entries_.clear();
    bytes_ = 0;
}

} // namespace report
