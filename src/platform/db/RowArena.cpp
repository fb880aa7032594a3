#include "RowArena.h"
#include <algorithm>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace db {

namespace {

constexpr size_t kAlign = 16;
constexpr size_t kFirstChunk = size_t(64) << 10;   // a few blocks of a small query
constexpr size_t kLargestChunk = size_t(16) << 20;
constexpr size_t kMappedFrom = size_t(1) << 20;    // smaller chunks come from the heap

size_t aligned(size_t n)
{
    return (n + kAlign - 1) & ~(kAlign - 1);
}

} // namespace

RowArena::RowArena(RowArena&& other) noexcept
    : chunks_(std::move(other.chunks_)), used_(other.used_)
{
    other.chunks_.clear();
    other.used_ = 0;
}

RowArena& RowArena::operator=(RowArena&& other) noexcept
{
    if (this != &other) {
        for (const Chunk& c : chunks_)
            release(c);
        chunks_ = std::move(other.chunks_);
        used_ = other.used_;
        other.chunks_.clear();
        other.used_ = 0;
    }
    return *this;
}

RowArena::~RowArena()
{
    for (const Chunk& c : chunks_)
        release(c);
}

RowArena::Chunk RowArena::allocate(size_t size)
{
    Chunk c;
    c.size = size;
    if (size < kMappedFrom) {
        c.base = static_cast<char*>(std::aligned_alloc(kAlign, size));
        if (!c.base)
            throw std::bad_alloc();
        return c;
    }
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // Huge pages where the system gives them, and every page present now, in one call; a kernel
    // without either leaves the pages to fault in as they are first written.
    madvise(p, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    madvise(p, size, MADV_POPULATE_WRITE);
#endif
    c.base = static_cast<char*>(p);
    c.mapped = true;
    return c;
}

void RowArena::release(const Chunk& c)
{
    if (c.mapped)
        munmap(c.base, c.size);
    else
        std::free(c.base);
}

void* RowArena::take(size_t bytes)
{
    bytes = aligned(std::max<size_t>(bytes, 1));
    if (chunks_.empty() || chunks_.back().size - used_ < bytes) {
        // Each chunk twice the last, so that a million rows take a few dozen of them.
        const size_t next = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().size * 2, kLargestChunk);
        chunks_.reserve(chunks_.size() + 1);
        chunks_.push_back(allocate(std::max(next, aligned(bytes))));
        used_ = 0;
    }
    void* p = chunks_.back().base + used_;
    used_ += bytes;
    return p;
}

void RowArena::rewind()
{
    while (chunks_.size() > 1) {
        release(chunks_.back());
        chunks_.pop_back();
    }
    used_ = 0;
}

} // namespace db
