#pragma once
#include <QIcon>

namespace printing {

// The preview's page navigation images; its exit and print buttons take the tool-bar ones.
QIcon firstPageIcon();
QIcon priorPageIcon();
QIcon nextPageIcon();
QIcon lastPageIcon();

} // namespace printing
