#include "Outline.h"
#include <algorithm>

namespace report {

std::vector<OutlineNode> buildOutline(const std::vector<PagePtr>& pages)
{
    std::vector<OutlineNode> roots;
    roots.reserve(pages.size());
    for (const PagePtr& page : pages) {
        OutlineNode pageNode{QStringLiteral("Página %1").arg(page->number), page->number, 0.0, {}};
        // The open node of each level; an inner group whose outer one started on an earlier
        // page hangs directly under the page.
        std::vector<OutlineNode*> open{&pageNode};
        for (const OutlineEntry& entry : page->outline) {
            const size_t parentIndex = std::min(static_cast<size_t>(std::max(0, entry.level)), open.size() - 1);
            open.resize(parentIndex + 1);
            OutlineNode* parent = open.back();
            parent->children.push_back({entry.text, page->number, entry.y, {}});
            open.push_back(&parent->children.back());
        }
        roots.push_back(std::move(pageNode));
    }
    return roots;
}

} // namespace report
