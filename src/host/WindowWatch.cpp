#include "WindowWatch.h"
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace host {

WindowWatch::WindowWatch(std::function<void()> lastWindowGone, QObject* parent)
    : QObject(parent), lastWindowGone_(std::move(lastWindowGone))
{
    qApp->installEventFilter(this);
}

WindowWatch::~WindowWatch()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool WindowWatch::anyWindowVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && type != Qt::Desktop && type != Qt::ToolTip && type != Qt::Popup)
            return true;
    }
    return false;
}

bool WindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()
        && !checkQueued_) {
        // Checked once the event loop is back: a window closing may open or show another.
        checkQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            checkQueued_ = false;
            if (!anyWindowVisible() && lastWindowGone_)
                lastWindowGone_();
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace host
