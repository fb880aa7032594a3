#pragma once
#include "platform/report/viewer/Zoom.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace printing {

// The preview's zoom list, in its order.
const QStringList& previewZoomItems();

// The zoom an item of the list stands for, the first item of that text winning; nothing for a
// text that is not in the list.
std::optional<report::Zoom> previewZoomOf(const QString& itemText);

} // namespace printing
