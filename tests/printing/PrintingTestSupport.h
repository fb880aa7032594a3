#pragma once
#include "platform/ui/DialogScript.h"
#include <functional>

class TF_Preview;
namespace report { class Report; }

namespace printingtest {

// Runs the event loop until `done` holds or `timeoutMs` pass; answers whether it holds.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// A dialog script that fails the test on any dialog it was not told about.
class Script : public ui::DialogScript {
public:
    Script();
};

// Opens the preview over the report with Execute and runs `body` inside its modal display,
// once the window is active and the first page shows; the window is closed afterwards unless
// the body closed it.
void runPreview(TF_Preview& preview, report::Report& report, const std::function<void()>& body);

} // namespace printingtest
