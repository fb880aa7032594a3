#pragma once
#include "DialogTypes.h"
#include "platform/i18n/Language.h"
#include <QString>

namespace ui {

// Captions of the standard message boxes and texts of their buttons in the interface
// language. Portuguese keeps the English words, as the suite always has; only Spanish differs.
QString standardCaption(MessageType type, i18n::Language language);
QString buttonText(Button button, i18n::Language language);

} // namespace ui
