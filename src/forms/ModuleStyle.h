#pragma once
#include <QFont>

class QWidget;

namespace forms {

// The windows' designed face: "MS Sans Serif", 8 points.
QFont moduleFont(bool bold = false);

// Navy text in the bold designed face: tool-bar captions, descriptions, the error dialog's OK.
void setNavyBold(QWidget* widget);

} // namespace forms
