#pragma once
#include "ModalResult.h"
#include <QDialog>

class QKeyEvent;

namespace ui {

// The base of the module's windows: shown modally or modelessly, ended with a modal result,
// released later, optionally seeing every key before the focused control (key preview) and
// moving on with Enter as with Tab. It tells when a control loses the focus to another
// control of the same window, or to the window itself (controlExited). Esc does nothing
// unless a descendant binds it; closing the window answers Cancel. The mouse wheel changes a
// list or a date only while it has the focus. The focused control shows its focus mark from
// the moment the window opens, not only after the first Tab.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Runs the modal display and answers how it ended.
    ModalResult showModal();
    void showModeless();

    ModalResult modalResult() const { return static_cast<ModalResult>(result()); }
    // Any value but None ends the modal display (and hides a modeless form).
    void setModalResult(ModalResult result);

    // Destroys the form once the events already queued have been handled.
    void release();

    void setKeyPreview(bool on) { keyPreview_ = on; }
    bool keyPreview() const { return keyPreview_; }
    void setEnterAsTab(bool on) { enterAsTab_ = on; }
    bool enterAsTab() const { return enterAsTab_; }

    // The control that has (or last had) the focus in this window; nullptr for the form.
    QWidget* activeControl() const;
    // Takes the focus to the form itself, so the control that had it runs its exit now.
    void clearActiveControl();

signals:
    // A control of this window lost the focus within the window (not to another window).
    void controlExited(QWidget* control);

protected:
    // With key preview on, every key pressed in this window comes here first; true consumes it.
    virtual bool previewKeyPress(QWidget* target, QKeyEvent* event);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    void reject() override;

private:
    bool handleKey(QWidget* target, QKeyEvent* event);
    void notifyExit(QWidget* control);

    bool keyPreview_ = false;
    bool enterAsTab_ = false;
};

} // namespace ui
