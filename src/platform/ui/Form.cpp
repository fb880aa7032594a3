#include "Form.h"
#include "EnterKey.h"
#include "Guard.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTableView>

namespace ui {
namespace {

bool movesWithinWindow(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:   // the window deactivated, a pop-up or menu bar took the keyboard
        return false;
    }
}

// The control a user sees for a focused inner widget (the edit inside a combo box).
QWidget* outerControl(QWidget* widget)
{
    QWidget* parent = widget->parentWidget();
    while (parent && !parent->isWindow() && parent->focusProxy() == widget) {
        widget = parent;
        parent = widget->parentWidget();
    }
    return widget;
}

// A list or a date passed over by the mouse must not change: the wheel turns only the one the
// user is in.
bool ignoresWheelUnfocused(QWidget* widget)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            return !w->hasFocus();
    return false;
}

} // namespace

Form::Form(QWidget* parent) : QDialog(parent)
{
    // Keys and focus changes of every control pass here; a filter on the application sees
    // controls added at any time, at any depth.
    qApp->installEventFilter(this);
}

ModalResult Form::showModal()
{
    setResult(static_cast<int>(ModalResult::None));
    return static_cast<ModalResult>(exec());
}

void Form::showModeless()
{
    setResult(static_cast<int>(ModalResult::None));
    show();
    raise();
    activateWindow();
}

void Form::setModalResult(ModalResult result)
{
    if (result == ModalResult::None)
        setResult(static_cast<int>(result));
    else
        done(static_cast<int>(result));
}

void Form::release() { deleteLater(); }

void Form::reject() { done(static_cast<int>(ModalResult::Cancel)); }

QWidget* Form::activeControl() const
{
    QWidget* control = focusWidget();
    return control == this ? nullptr : control;
}

void Form::showEvent(QShowEvent* event)
{
    // Styles draw the focus mark of some controls (a list box) only once the focus has moved
    // by keys in the window; a window opened for the keyboard counts as such from the start.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QDialog::showEvent(event);
}

void Form::clearActiveControl()
{
    QWidget* control = activeControl();
    if (!control)
        return;
    // With the window active the focus-out event reports the exit; otherwise no event comes.
    const bool focused = control->hasFocus();
    setFocus(Qt::OtherFocusReason);
    if (!focused)
        notifyExit(outerControl(control));
}

void Form::notifyExit(QWidget* control)
{
    guarded([&] { emit controlExited(control); });
}

bool Form::previewKeyPress(QWidget*, QKeyEvent*) { return false; }

bool Form::handleKey(QWidget* target, QKeyEvent* event)
{
    bool consumed = true;   // a failing key handler ends the key's processing
    guarded([&] {
        consumed = keyPreview_ && previewKeyPress(target, event);
        if (consumed || !enterAsTab_ || !isEnterKey(event))
            return;
        switch (enterActionFor(target == this ? nullptr : target)) {
        case EnterAction::MoveFocus:
            focusNextChild();
            consumed = true;
            break;
        case EnterAction::NextGridColumn:
            selectNextGridColumn(static_cast<QTableView*>(target));
            break;
        case EnterAction::PassThrough:
            break;
        }
    });
    return consumed;
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this
        && ignoresWheelUnfocused(static_cast<QWidget*>(watched)))
        return true;
    if ((type != QEvent::KeyPress && type != QEvent::FocusOut) || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this)
        return QDialog::eventFilter(watched, event);

    if (type == QEvent::KeyPress) {
        // A key ignored by a control travels on to its parents; preview it once, at the
        // control that has the window's focus.
        QWidget* target = focusWidget() ? focusWidget() : this;
        if (widget == target && (keyPreview_ || enterAsTab_))
            return handleKey(target, static_cast<QKeyEvent*>(event));
    } else if (widget != this && movesWithinWindow(static_cast<QFocusEvent*>(event)->reason())) {
        notifyExit(outerControl(widget));
    }
    return QDialog::eventFilter(watched, event);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // QDialog closes on Esc; here a descendant decides what Esc does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
