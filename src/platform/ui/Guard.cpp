#include "Guard.h"
#include "ErrorText.h"
#include "ModuleApplication.h"

namespace ui {

void reportException(const std::exception_ptr& error) noexcept
{
    if (ModuleApplication* app = ModuleApplication::instance()) {
        app->handleException(error);
        return;
    }
    showErrorBox(error);
}

} // namespace ui
