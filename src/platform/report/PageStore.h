#pragma once
#include "DisplayList.h"
#include <QHash>
#include <QTemporaryFile>
#include <list>
#include <memory>
#include <vector>

struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace report {

// The pages of a report kept out of memory: each page, once made, is written compactly to a
// temporary file and read back when asked for, so a preview or a print job of any length
// holds only an index and the few pages in use. Fonts and pictures, which every page repeats,
// are kept once. Pages read back are the pages added, value for value.
class PageStore {
public:
    // `keepDecoded`: how many pages stay in memory as they were last asked for or added.
    explicit PageStore(int keepDecoded = 8);
    ~PageStore();
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    // Adds the next page. Throws ReportError when the temporary file cannot be written (a full
    // disk); the pages added before stay.
    void add(const PagePtr& page);
    // The page numbered `number` (1-based, up to count()). Throws ReportError when the
    // temporary file cannot be read back.
    PagePtr page(int number);
    int count() const { return static_cast<int>(index_.size()); }
    bool empty() const { return index_.empty(); }
    // Forgets every page.
    void clear();

    // Bytes written to the temporary file so far.
    qint64 storedBytes() const { return end_; }
    // Pages held in memory now.
    int pagesInMemory() const { return static_cast<int>(recent_.size()); }

private:
    struct Place {
        qint64 offset = 0;
        qint32 length = 0;
    };

    struct FreeContext {
        void operator()(ZSTD_CCtx_s* context) const;
        void operator()(ZSTD_DCtx_s* context) const;
    };

    QByteArray encode(const Page& page);
    PagePtr decode(const QByteArray& bytes);
    void remember(int number, PagePtr page);

    int keepDecoded_;
    std::unique_ptr<QTemporaryFile> file_;
    qint64 end_ = 0;
    std::vector<Place> index_;
    std::vector<FontStyle> fonts_;
    QHash<FontStyle, quint32> fontIndex_;
    std::vector<QImage> images_;
    QHash<qint64, quint32> imageIndex_;
    std::list<std::pair<int, PagePtr>> recent_;   // most recently used first
    std::unique_ptr<ZSTD_CCtx_s, FreeContext> compressor_;
    std::unique_ptr<ZSTD_DCtx_s, FreeContext> decompressor_;
};

} // namespace report
