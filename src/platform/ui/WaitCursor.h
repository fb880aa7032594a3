#pragma once
#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace ui {

// The hourglass for as long as a long operation runs, restored however it ends.
// Without a widget it is the screen cursor; with one, that widget's own cursor.
class WaitCursor {
public:
    explicit WaitCursor(QWidget* widget = nullptr, Qt::CursorShape shape = Qt::WaitCursor);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    const bool screen_;
    QPointer<QWidget> widget_;
    bool hadCursor_ = false;
    QCursor previous_;
};

} // namespace ui
