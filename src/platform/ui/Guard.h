#pragma once
#include "Abort.h"
#include <exception>
#include <functional>
#include <utility>

namespace ui {

// What a guard does with an exception: the module application's handler, or a plain error
// box when there is no application object or handler. Never throws.
void reportException(const std::exception_ptr& error) noexcept;

// Runs an event handler so that no exception reaches Qt's event loop: the silent abort ends
// it quietly, any other exception is reported.
template <class F>
void guarded(F&& handler) noexcept
{
    try {
        std::invoke(std::forward<F>(handler));
    } catch (const Abort&) {
    } catch (...) {
        reportException(std::current_exception());
    }
}

// A slot that runs the handler guarded, with the signal's arguments:
//   connect(button, &QPushButton::clicked, form, ui::guard([form] { form->B_SairClick(); }));
template <class F>
class Guarded {
public:
    explicit Guarded(F handler) : handler_(std::move(handler)) {}

    template <class... Args>
    auto operator()(Args&&... args)
        -> decltype(std::invoke(std::declval<F&>(), std::forward<Args>(args)...), void())
    {
        guarded([&] { std::invoke(handler_, std::forward<Args>(args)...); });
    }

private:
    F handler_;
};

template <class F>
Guarded<std::decay_t<F>> guard(F&& handler)
{
    return Guarded<std::decay_t<F>>(std::forward<F>(handler));
}

} // namespace ui
