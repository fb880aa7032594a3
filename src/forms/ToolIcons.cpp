#include "ToolIcons.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace forms {
namespace {

const QColor kNavy(0, 0, 128);

void magnifier(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(QPen(QColor(60, 60, 60), 2.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(120, 70, 20), 4, Qt::SolidLine, Qt::RoundCap));
    const double reach = radius * 0.72;
    p.drawLine(centre + QPointF(reach, reach), centre + QPointF(reach + 8, reach + 8));
}

} // namespace

QIcon drawnIcon(const std::function<void(QPainter&)>& draw)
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

QIcon exitIcon()
{
    static const QIcon icon(drawnIcon([](QPainter& p) {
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
    }));
    return icon;
}

QIcon printIcon()
{
    static const QIcon icon(drawnIcon([](QPainter& p) {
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
    }));
    return icon;
}

QIcon viewIcon()
{
    static const QIcon icon(drawnIcon([](QPainter& p) {
        // A page under a magnifying glass.
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 2, 18, 24));
        p.setPen(QPen(kNavy, 1.2));
        for (double y : {7.0, 11.0, 15.0})
            p.drawLine(QPointF(6, y), QPointF(17, y));
        magnifier(p, QPointF(19, 18), 6);
    }));
    return icon;
}

QIcon findIcon()
{
    static const QIcon icon(drawnIcon([](QPainter& p) { magnifier(p, QPointF(13, 13), 8.5); }));
    return icon;
}

QIcon detailsIcon()
{
    static const QIcon icon(drawnIcon([](QPainter& p) {
        // A card with labelled lines.
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setBrush(QColor(255, 250, 225));
        p.drawRoundedRect(QRectF(3, 4, 26, 24), 2, 2);
        for (double y : {10.0, 16.0, 22.0}) {
            p.fillRect(QRectF(7, y - 1.5, 3, 3), kNavy);
            p.setPen(QPen(QColor(60, 60, 60), 1.4));
            p.drawLine(QPointF(13, y), QPointF(25, y));
        }
    }));
    return icon;
}

QIcon chartIcon()
{
    static const QIcon icon(drawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.drawLine(QPointF(3, 3), QPointF(3, 29));
        p.drawLine(QPointF(3, 29), QPointF(30, 29));
        const QColor colours[] = {QColor(0, 90, 180), QColor(0, 150, 60), QColor(210, 120, 0)};
        const double heights[] = {12, 20, 15};
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(7 + i * 8, 28 - heights[i], 6, heights[i]), colours[i]);
    }));
    return icon;
}

QIcon saveIcon()
{
    static const QIcon icon(drawnIcon([](QPainter& p) {
        // A diskette: body, label and shutter.
        p.setPen(QPen(QColor(20, 40, 90), 1.5));
        p.setBrush(QColor(40, 80, 170));
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 4, 16, 10));
        p.setBrush(QColor(190, 190, 200));
        p.drawRect(QRectF(10, 20, 12, 9));
        p.fillRect(QRectF(18, 22, 3, 5), QColor(40, 80, 170));
    }));
    return icon;
}

} // namespace forms
