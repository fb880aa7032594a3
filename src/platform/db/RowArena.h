#pragma once
#include <cstddef>
#include <vector>

namespace db {

// The memory a RowStore keeps its rows in: a few large chunks, each mapped and its pages made
// present in one call. Touched one page at a time, a million rows kept for a grid fault some
// twelve thousand times, which costs more than reading the rows (most of all in a virtual
// machine); whole chunks also let the kernel use huge pages.
class RowArena {
public:
    RowArena() = default;
    RowArena(const RowArena&) = delete;
    RowArena& operator=(const RowArena&) = delete;
    RowArena(RowArena&& other) noexcept;
    RowArena& operator=(RowArena&& other) noexcept;
    ~RowArena();

    // `bytes` of memory aligned for any cell, valid until rewind() or the arena's end. Throws
    // std::bad_alloc when the system has none.
    void* take(size_t bytes);
    // Everything taken is free again; the first chunk stays mapped for the next rows (a
    // unidirectional walk rewinds at every rowset).
    void rewind();

private:
    struct Chunk {
        char* base = nullptr;
        size_t size = 0;
        bool mapped = false;   // mmap's, else the heap's
    };
    static Chunk allocate(size_t size);
    static void release(const Chunk& c);

    std::vector<Chunk> chunks_;
    size_t used_ = 0;   // of the last chunk
};

} // namespace db
