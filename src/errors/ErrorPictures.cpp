#include "ErrorPictures.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace errors {

QPixmap errorBackground()
{
    QPixmap pixmap(479, 208);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A navy band down the left side, fading towards the message.
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0.0, QColor(0, 0, 110));
    band.setColorAt(0.75, QColor(40, 80, 160));
    band.setColorAt(1.0, QColor(225, 232, 245));
    p.fillRect(QRectF(0, 0, 150, 208), band);
    p.setPen(QPen(QColor(255, 255, 255, 60), 10));
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(-40 + i * 34, 208), QPointF(60 + i * 34, 0));
    // A hairline above the button and a frame round the whole, since the dialog has no border.
    p.setPen(QPen(QColor(200, 208, 222), 1));
    p.drawLine(QPointF(159, 164.5), QPointF(464, 164.5));
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 478, 207));
    return pixmap;
}

QPixmap errorIcon()
{
    QPixmap pixmap(53, 57);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A warning sign: an amber triangle with an exclamation mark, on a soft shadow.
    QPainterPath triangle;
    triangle.moveTo(26.5, 4);
    triangle.lineTo(50, 48);
    triangle.lineTo(3, 48);
    triangle.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawPath(triangle.translated(1.5, 3));
    QLinearGradient fill(0, 4, 0, 48);
    fill.setColorAt(0, QColor(255, 214, 80));
    fill.setColorAt(1, QColor(235, 150, 0));
    p.setPen(QPen(QColor(150, 90, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 0));
    p.drawRoundedRect(QRectF(24, 17, 5, 18), 2.5, 2.5);
    p.drawEllipse(QPointF(26.5, 41), 3, 3);
    return pixmap;
}

} // namespace errors
