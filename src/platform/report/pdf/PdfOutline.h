#pragma once
#include "platform/report/DisplayList.h"
#include <QString>
#include <vector>

namespace report::pdf {

class PdfWriter;

// The bookmarks of a document, gathered as the pages are written: a node per page
// ("Página 3"), under it a node per group that starts on that page, nested by group level,
// each opening its page at the group's height. A page whose outline stands at the root (an
// appendix) gets no node of its own: its entries go on at the top level from the last such
// page. Only the nodes are kept, never the pages.
class OutlineCollector {
public:
    void addPage(const Page& page, int pageObject);
    // Writes the bookmarks; returns the outline's root object, or 0 when no page carries a
    // group node (a report without an outline gets no bookmarks).
    int write(PdfWriter& out);

private:
    struct Node {
        QString title;
        int page = 0;        // page object
        double top = 0.0;    // points from the page's bottom edge
        std::vector<Node> children;
        int object = 0;
    };
    void number(std::vector<Node>& nodes, PdfWriter& out);
    void write(const std::vector<Node>& nodes, int parent, PdfWriter& out);
    static int count(const std::vector<Node>& nodes);

    void addAtRoot(const Page& page, int pageObject);

    std::vector<Node> pages_;
    std::vector<size_t> rootPath_;   // the open top-level entries' places, level by level
    bool groups_ = false;
};

} // namespace report::pdf
