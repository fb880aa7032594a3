#pragma once
#include <QPixmap>

namespace errors {

// The error dialog's pictures, drawn in code: its background (479 by 208, the whole dialog)
// and its icon (53 by 57).
QPixmap errorBackground();
QPixmap errorIcon();

} // namespace errors
