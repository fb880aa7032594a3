#pragma once
#include <QString>

namespace module {

// Module start: the deferred start list, the six shared objects in their order (owned by the
// module's application object), then the short date format. A failure is kept, not thrown:
// the host must survive loading the library, and every export reports the failure instead.
void start() noexcept;
bool started();
// Throws the kept start failure, if any, as a std::runtime_error.
void checkStarted();

void dbSync(int handle);
void showReport(bool modal);
void exit() noexcept;
// Library unload: destroys the application object and what it still owns.
void unload() noexcept;

} // namespace module
