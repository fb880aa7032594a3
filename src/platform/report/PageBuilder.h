#pragma once
#include "DisplayList.h"
#include "PageSetup.h"
#include <vector>

namespace report {

enum class MarkKind { GroupHeader, Detail, GroupFooter, Other };

// Where a band starts on the page being built: the checkpoint a page break can roll back to.
struct Mark {
    MarkKind kind = MarkKind::Other;
    int level = -1;        // group level of a group header or footer
    size_t item = 0;       // first display item of the band
    size_t outline = 0;    // first outline entry of the band
    double y = 0.0;
};

// The tail of a page taken away at a mark, to be put on the next page. Positions of items and
// marks stay as they were; put() shifts them.
struct Block {
    std::vector<Item> items;
    std::vector<OutlineEntry> outline;
    std::vector<Mark> marks;   // item and outline positions relative to the block
    double top = 0.0;
    double bottom = 0.0;
};

// The page being built: its display list, its marks and the vertical position reached.
class PageBuilder {
public:
    explicit PageBuilder(const PageSetup& setup) : setup_(setup) {}

    void begin(int number);
    // The body is where bands other than the page header and footer go.
    void setBody(double top, double bottom);
    double y() const { return y_; }
    double bodyTop() const { return bodyTop_; }
    double bodyBottom() const { return bodyBottom_; }
    double room() const { return bodyBottom_ - y_; }
    bool fits(double height) const;
    // True once something stands below the page header.
    bool hasBody() const;

    const std::vector<Mark>& marks() const { return marks_; }
    int addMark(MarkKind kind, int level);
    void addOutline(const QString& text, int level);

    // Appends items laid out with their top at 0 below what is on the page; moves down by `height`.
    void append(std::vector<Item>& items, double height);
    // Appends items laid out with their top at 0 at the fixed position `top`.
    void appendAt(std::vector<Item>& items, double top);

    Block takeFrom(int mark);
    // Puts a block at the current position; returns the index its first mark got.
    int put(Block block);

    PagePtr finish();

private:
    const PageSetup& setup_;
    std::shared_ptr<Page> page_;
    std::vector<Mark> marks_;
    double y_ = 0.0;
    double bodyTop_ = 0.0;
    double bodyBottom_ = 0.0;
};

} // namespace report
