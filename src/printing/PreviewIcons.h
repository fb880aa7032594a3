#pragma once
#include <QIcon>

namespace printing {

// The preview's page navigation images, drawn once per process as the tool-bar ones are; its
// exit, print and export buttons take the tool-bar ones.
QIcon firstPageIcon();
QIcon priorPageIcon();
QIcon nextPageIcon();
QIcon lastPageIcon();

} // namespace printing
