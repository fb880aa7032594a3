#pragma once
#include <QIcon>

namespace printing {

// The preview's button images, drawn in code so that they look the same on every platform.
QIcon exitIcon();
QIcon printIcon();
QIcon firstPageIcon();
QIcon priorPageIcon();
QIcon nextPageIcon();
QIcon lastPageIcon();

} // namespace printing
