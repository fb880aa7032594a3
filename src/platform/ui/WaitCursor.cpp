#include "WaitCursor.h"
#include <QGuiApplication>

namespace ui {

WaitCursor::WaitCursor(QWidget* widget, Qt::CursorShape shape)
    : screen_(widget == nullptr), widget_(widget)
{
    if (!screen_) {
        hadCursor_ = widget_->testAttribute(Qt::WA_SetCursor);
        previous_ = widget_->cursor();
        widget_->setCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}

WaitCursor::~WaitCursor()
{
    if (screen_) {
        QGuiApplication::restoreOverrideCursor();
    } else if (widget_) {
        if (hadCursor_)
            widget_->setCursor(previous_);
        else
            widget_->unsetCursor();
    }
}

} // namespace ui
