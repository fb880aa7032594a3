#include "PreviewIcons.h"
#include "forms/ToolIcons.h"
#include <QPainter>
#include <QPainterPath>

namespace printing {
namespace {

const QColor kNavy(0, 0, 128);

void triangle(QPainter& p, double tipX, double baseX)
{
    QPainterPath path;
    path.moveTo(tipX, 16);
    path.lineTo(baseX, 6);
    path.lineTo(baseX, 26);
    path.closeSubpath();
    p.fillPath(path, kNavy);
}

void bar(QPainter& p, double x)
{
    p.fillRect(QRectF(x, 6, 4, 20), kNavy);
}

} // namespace

QIcon firstPageIcon()
{
    static const QIcon icon(forms::drawnIcon([](QPainter& p) {
        bar(p, 6);
        triangle(p, 11, 25);
    }));
    return icon;
}

QIcon priorPageIcon()
{
    static const QIcon icon(forms::drawnIcon([](QPainter& p) { triangle(p, 9, 23); }));
    return icon;
}

QIcon nextPageIcon()
{
    static const QIcon icon(forms::drawnIcon([](QPainter& p) { triangle(p, 23, 9); }));
    return icon;
}

QIcon lastPageIcon()
{
    static const QIcon icon(forms::drawnIcon([](QPainter& p) {
        triangle(p, 21, 7);
        bar(p, 22);
    }));
    return icon;
}

} // namespace printing
