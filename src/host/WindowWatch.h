#pragma once
#include <QObject>
#include <functional>

namespace host {

// Tells when the user can no longer see any window of the program: after a window hides, once
// the event loop is back and no window is visible. The suite's main program ends then, and
// only then; the module's own windows (a preview closing over a modeless report) never end it.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(std::function<void()> lastWindowGone, QObject* parent = nullptr);
    ~WindowWatch() override;

    static bool anyWindowVisible();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> lastWindowGone_;
    bool checkQueued_ = false;
};

} // namespace host
