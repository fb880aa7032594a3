#pragma once
#include <QString>

class QWidget;

namespace testsupport {

// Saves a picture of the window as NAME.png in the folder that R212_SHOTS names, when it is
// set, so that a person can look at what a test drove.
void keepShot(QWidget* window, const QString& name);

} // namespace testsupport
