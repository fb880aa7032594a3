#pragma once
#include <functional>

namespace module {

// Start and stop procedures that components register to run once the module has loaded
// (not while the library is still being mapped) and before it is released.
void registerDeferred(std::function<void()> init, std::function<void()> fin);
// Runs the start procedures in order of registration.
void runDeferredInit();
// Runs the stop procedures of those that started, in reverse order.
void runDeferredFinalization();

} // namespace module
