#pragma once
#include <QSize>
#include <QSizeF>

namespace report {

// How a viewer sizes the page: to the width of its window, whole inside it, or at a fixed
// percentage of the paper's real size.
enum class ZoomSetting { PageWidth, WholePage, Percentage };

struct Zoom {
    ZoomSetting setting = ZoomSetting::PageWidth;
    int percentage = 100;   // used by ZoomSetting::Percentage
};

// Smallest and largest factors a page is drawn at; below the smallest nothing can be read and
// the page would vanish in a tiny window.
inline constexpr double kMinZoomFactor = 0.05;
inline constexpr double kMaxZoomFactor = 20.0;

// The factor that multiplies the page's real size (`page` in pixels at 100 %), for a window
// whose client area is `client` and keeps `gap` pixels of empty space around the page.
double zoomFactor(const Zoom& zoom, QSizeF page, QSize client, int gap);

} // namespace report
