#include "DialogTypes.h"

namespace ui {

Button escapeButton(Buttons buttons)
{
    if (buttons.testFlag(Button::Cancel))
        return Button::Cancel;
    if (buttons.testFlag(Button::No))
        return Button::No;
    for (Button b : allButtons)
        if (buttons.testFlag(b))
            return b;
    return Button::None;
}

} // namespace ui
