#include "EnterKeyAction.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Guard.h"
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace search {

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QWidget* control, std::function<void()> action)
        : QObject(control), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        if (!ui::isEnterKey(static_cast<QKeyEvent*>(event)))
            return QObject::eventFilter(watched, event);
        event->accept();
        if (type == QEvent::KeyPress)
            ui::guarded(action_);
        return true;
    }

private:
    std::function<void()> action_;
};

} // namespace

void bindEnterKey(QWidget* control, std::function<void()> action)
{
    control->installEventFilter(new EnterKeyFilter(control, std::move(action)));
}

} // namespace search
