#pragma once
#include <Qt>

namespace forms {

// Focus lost to another window or to a pop-up, and won back from them, is no
// leaving or entering of a field.
inline bool isWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace forms
