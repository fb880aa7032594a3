#include "PageBuilder.h"
#include "Units.h"
#include <iterator>

namespace report {

void PageBuilder::begin(int number)
{
    page_ = std::make_shared<Page>();
    page_->number = number;
    page_->size = setup_.size();
    page_->margins = setup_.margins;
    marks_.clear();
    y_ = bodyTop_ = setup_.margins.top();
    bodyBottom_ = page_->size.height() - setup_.margins.bottom();
}

void PageBuilder::setBody(double top, double bottom)
{
    bodyTop_ = top;
    bodyBottom_ = bottom;
    y_ = top;
}

bool PageBuilder::fits(double height) const { return y_ + height <= bodyBottom_ + units::kEpsilonMm; }

bool PageBuilder::hasBody() const { return y_ > bodyTop_ + units::kEpsilonMm; }

int PageBuilder::addMark(MarkKind kind, int level)
{
    marks_.push_back(Mark{kind, level, page_->items.size(), page_->outline.size(), y_});
    return static_cast<int>(marks_.size()) - 1;
}

void PageBuilder::addOutline(const QString& text, int level) { page_->outline.push_back({text, level, y_}); }

void PageBuilder::append(std::vector<Item>& items, double height)
{
    appendAt(items, y_);
    y_ += height;
}

void PageBuilder::appendAt(std::vector<Item>& items, double top)
{
    for (Item& item : items) {
        translate(item, top);
        page_->items.push_back(std::move(item));
    }
    items.clear();
}

Block PageBuilder::takeFrom(int mark)
{
    const Mark from = marks_[static_cast<size_t>(mark)];
    Block block;
    block.top = from.y;
    block.bottom = y_;
    auto& items = page_->items;
    block.items.assign(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(from.item)),
                       std::make_move_iterator(items.end()));
    items.resize(from.item);
    auto& outline = page_->outline;
    block.outline.assign(outline.begin() + static_cast<std::ptrdiff_t>(from.outline), outline.end());
    outline.resize(from.outline);
    for (size_t i = static_cast<size_t>(mark); i < marks_.size(); ++i) {
        Mark m = marks_[i];
        m.item -= from.item;
        m.outline -= from.outline;
        block.marks.push_back(m);
    }
    marks_.resize(static_cast<size_t>(mark));
    y_ = from.y;
    return block;
}

int PageBuilder::put(Block block)
{
    const double dy = y_ - block.top;
    const size_t itemBase = page_->items.size();
    const size_t outlineBase = page_->outline.size();
    const int first = static_cast<int>(marks_.size());
    for (Item& item : block.items) {
        translate(item, dy);
        page_->items.push_back(std::move(item));
    }
    for (OutlineEntry& entry : block.outline) {
        entry.y += dy;
        page_->outline.push_back(std::move(entry));
    }
    for (Mark m : block.marks) {
        m.item += itemBase;
        m.outline += outlineBase;
        m.y += dy;
        marks_.push_back(m);
    }
    y_ += block.bottom - block.top;
    return first;
}

PagePtr PageBuilder::finish()
{
    marks_.clear();
    return std::move(page_);
}

} // namespace report
