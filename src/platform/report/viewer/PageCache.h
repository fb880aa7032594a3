#pragma once
#include <QImage>
#include <QSize>
#include <list>

namespace report {

// Pages already drawn at the zoom in force, so that scrolling and going back and forth repaint
// from memory. The least recently used images go first once the cache holds more than its
// budget of bytes; the image in use is always kept.
class PageCache {
public:
    struct Key {
        int page = 0;        // 1-based
        QSize size;          // device pixels
        int pageCount = 0;   // the late values the image shows (0 while unknown)
        bool operator==(const Key&) const = default;
    };

    explicit PageCache(qsizetype budgetBytes) : budget_(budgetBytes) {}

    // The image for the key, made the most recently used; nullptr when not held.
    const QImage* find(const Key& key);
    const QImage& insert(const Key& key, QImage image);
    void clear();

    int size() const { return static_cast<int>(entries_.size()); }
    qsizetype bytes() const { return bytes_; }

private:
    struct Entry {
        Key key;
        QImage image;
    };

    std::list<Entry> entries_;   // most recently used first
    qsizetype budget_;
    qsizetype bytes_ = 0;
};

} // namespace report
