#pragma once
#include <QScrollBar>

namespace report {

// One scroll bar of a viewer in the terms its users reason in: the position, the range (the
// whole extent that scrolls, never less than the client area) and the increment of one step.
// The farthest position is the range minus the client extent; setting a position keeps it
// between 0 and that.
class ScrollBarRef {
public:
    explicit ScrollBarRef(QScrollBar* bar) : bar_(bar) {}

    int position() const { return bar_->value(); }
    void setPosition(int position) { bar_->setValue(position); }
    int range() const { return bar_->maximum() + bar_->pageStep(); }
    int increment() const { return bar_->singleStep(); }

private:
    QScrollBar* bar_;
};

} // namespace report
