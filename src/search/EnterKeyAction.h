#pragma once
#include <functional>

class QWidget;

namespace search {

// Enter (either key, without Ctrl, Alt or Meta) pressed in `control` runs `action`, guarded,
// instead of any Enter shortcut of the window: a search box's own menu entry takes the key
// before the dialog's "OK".
void bindEnterKey(QWidget* control, std::function<void()> action);

} // namespace search
