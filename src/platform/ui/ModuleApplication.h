#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

namespace ui {

// Receives every exception that escapes a guarded event handler, the silent abort excepted.
using ExceptionHandler = std::function<void(const std::exception_ptr& error)>;

// The module's own application object inside the host's process. It owns the module's
// windows and shared objects, destroying what is left of them with itself, and routes the
// exceptions of event handlers to the installed handler. It never creates a QApplication:
// the host owns that one. One exists at a time.
class ModuleApplication : public QObject {
    Q_OBJECT
public:
    // Throws std::logic_error when another one exists.
    explicit ModuleApplication(QObject* parent = nullptr);
    ~ModuleApplication() override;

    static ModuleApplication* instance();

    // The hidden application window, created on first use; the parent of every module window.
    // Throws std::logic_error when the host has not created its QApplication.
    QWidget* window();
    bool hasWindow() const { return !window_.isNull(); }

    // Takes ownership. A widget hangs under the hidden window and stays a window of its own
    // (so closing it never ends the host's event loop); any other object becomes a child.
    void own(QObject* object);

    template <class T, class... Args>
    T* create(Args&&... args)
    {
        T* object = new T(std::forward<Args>(args)...);
        own(object);
        return object;
    }

    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    bool hasExceptionHandler() const { return static_cast<bool>(handler_); }

    // Hands the exception to the handler; without one, or when the handler fails itself, the
    // message is shown in a plain error box. Never throws.
    void handleException(const std::exception_ptr& error) noexcept;

private:
    QPointer<QWidget> window_;
    ExceptionHandler handler_;
};

} // namespace ui
