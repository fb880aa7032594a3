#include "PdfOutline.h"
#include "PdfWriter.h"
#include "platform/report/Units.h"
#include <algorithm>

namespace report::pdf {

void OutlineCollector::addAtRoot(const Page& page, int pageObject)
{
    const double height = units::mmToPoints(page.size.height());
    for (const OutlineEntry& entry : page.outline) {
        const size_t level = std::min(static_cast<size_t>(std::max(0, entry.level)), rootPath_.size());
        rootPath_.resize(level);
        std::vector<Node>* siblings = &pages_;
        for (size_t index : rootPath_)
            siblings = &(*siblings)[index].children;
        siblings->push_back({entry.text, pageObject, height - units::mmToPoints(entry.y), {}, 0});
        rootPath_.push_back(siblings->size() - 1);
        groups_ = true;
    }
}

void OutlineCollector::addPage(const Page& page, int pageObject)
{
    if (page.outlineAtRoot) {
        addAtRoot(page, pageObject);
        return;
    }
    rootPath_.clear();
    const double height = units::mmToPoints(page.size.height());
    Node node{QStringLiteral("Página %1").arg(page.number), pageObject, height, {}, 0};
    // The open node of each level; an inner group whose outer one started on an earlier page
    // hangs directly under the page.
    std::vector<Node*> open{&node};
    for (const OutlineEntry& entry : page.outline) {
        const size_t parentIndex = std::min(static_cast<size_t>(std::max(0, entry.level)), open.size() - 1);
        open.resize(parentIndex + 1);
        Node* parent = open.back();
        parent->children.push_back({entry.text, pageObject, height - units::mmToPoints(entry.y), {}, 0});
        open.push_back(&parent->children.back());
        groups_ = true;
    }
    pages_.push_back(std::move(node));
}

int OutlineCollector::count(const std::vector<Node>& nodes)
{
    int n = static_cast<int>(nodes.size());
    for (const Node& node : nodes)
        n += count(node.children);
    return n;
}

void OutlineCollector::number(std::vector<Node>& nodes, PdfWriter& out)
{
    for (Node& node : nodes) {
        node.object = out.reserve();
        number(node.children, out);
    }
}

void OutlineCollector::write(const std::vector<Node>& nodes, int parent, PdfWriter& out)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        QByteArray dict = "<< /Title " + PdfWriter::text(node.title) + " /Parent " + QByteArray::number(parent) + " 0 R";
        if (i > 0)
            dict += " /Prev " + QByteArray::number(nodes[i - 1].object) + " 0 R";
        if (i + 1 < nodes.size())
            dict += " /Next " + QByteArray::number(nodes[i + 1].object) + " 0 R";
        if (!node.children.empty())
            // Closed: a page's groups show when the reader opens the page's node.
            dict += " /First " + QByteArray::number(node.children.front().object) + " 0 R /Last "
                  + QByteArray::number(node.children.back().object) + " 0 R /Count -"
                  + QByteArray::number(count(node.children));
        dict += " /Dest [" + QByteArray::number(node.page) + " 0 R /XYZ 0 " + PdfWriter::number(node.top) + " null] >>";
        out.beginObject(node.object);
        out.raw(dict);
        out.endObject();
        write(node.children, node.object, out);
    }
}

int OutlineCollector::write(PdfWriter& out)
{
    if (!groups_ || pages_.empty())
        return 0;
    const int root = out.reserve();
    number(pages_, out);
    out.beginObject(root);
    out.raw("<< /Type /Outlines /First " + QByteArray::number(pages_.front().object) + " 0 R /Last "
            + QByteArray::number(pages_.back().object) + " 0 R /Count " + QByteArray::number(static_cast<int>(pages_.size()))
            + " >>");
    out.endObject();
    write(pages_, root, out);
    return root;
}

} // namespace report::pdf
