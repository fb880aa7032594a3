#include "PreviewIcons.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace printing {
namespace {

const QColor kNavy(0, 0, 128);

// An icon drawn on a 32 by 32 grid, at the sizes buttons ask for.
QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    for (const int side : {16, 24, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 32.0, side / 32.0);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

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

QIcon exitIcon()
{
    return drawn([](QPainter& p) {
        // An open door with an arrow leaving through it.
        p.setPen(QPen(QColor(90, 60, 30), 2));
        p.setBrush(QColor(205, 170, 110));
        p.drawRect(QRectF(4, 3, 14, 26));
        p.setBrush(QColor(150, 100, 50));
        QPainterPath door;
        door.moveTo(4, 3);
        door.lineTo(12, 6);
        door.lineTo(12, 31);
        door.lineTo(4, 29);
        door.closeSubpath();
        p.drawPath(door);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 128, 0));
        QPainterPath arrow;
        arrow.moveTo(16, 13);
        arrow.lineTo(23, 13);
        arrow.lineTo(23, 8);
        arrow.lineTo(31, 16);
        arrow.lineTo(23, 24);
        arrow.lineTo(23, 19);
        arrow.lineTo(16, 19);
        arrow.closeSubpath();
        p.drawPath(arrow);
    });
}

QIcon printIcon()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        // Paper going in, the body, paper coming out.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 2, 14, 10));
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(2, 11, 28, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 19, 16, 11));
        p.setPen(QPen(kNavy, 1.2));
        p.drawLine(QPointF(11, 23), QPointF(21, 23));
        p.drawLine(QPointF(11, 26), QPointF(19, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 160, 0));
        p.drawEllipse(QPointF(26, 15), 1.5, 1.5);
    });
}

QIcon firstPageIcon()
{
    return drawn([](QPainter& p) {
        bar(p, 6);
        triangle(p, 11, 25);
    });
}

QIcon priorPageIcon()
{
    return drawn([](QPainter& p) { triangle(p, 9, 23); });
}

QIcon nextPageIcon()
{
    return drawn([](QPainter& p) { triangle(p, 23, 9); });
}

QIcon lastPageIcon()
{
    return drawn([](QPainter& p) {
        triangle(p, 21, 7);
        bar(p, 22);
    });
}

} // namespace printing
