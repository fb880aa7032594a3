#pragma once
#include <QIcon>
#include <functional>

class QPainter;

namespace forms {

// An icon drawn on a 32 by 32 grid, at the sizes buttons ask for; drawn in code so that it
// looks the same on every platform. The disabled state is derived from it.
QIcon drawnIcon(const std::function<void(QPainter&)>& draw);

// The tool-bar buttons' pictures, drawn once per process: an icon drawn anew for every window
// fills Qt's pixmap cache with copies under new keys, and a program kept open all day grows.
// Each is a static object, not a pointer: the module may be unloaded, and its icons with it.
QIcon exitIcon();
QIcon printIcon();
QIcon viewIcon();
QIcon findIcon();
QIcon detailsIcon();
QIcon chartIcon();
QIcon saveIcon();

} // namespace forms
