#pragma once
#include <functional>

namespace ui {

// The one place the module beeps; tests replace the hook to observe it.
void beep();
void setBeepHook(std::function<void()> hook);   // empty restores the system beep

} // namespace ui
