#include "CompanyLogo.h"
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace server {

QByteArray makeCompanyLogo(int companyCode, const QColor& primary, const QColor& secondary)
{
    QImage image(240, 104, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(primary, 4));
        p.setBrush(secondary);
        p.drawRoundedRect(QRectF(4, 4, 232, 96), 14, 14);

        // An emblem: a disc with horns, the company's number of bars beside it.
        p.setPen(Qt::NoPen);
        p.setBrush(primary);
        p.drawEllipse(QPointF(56, 56), 30, 30);
        QPainterPath horns;
        horns.moveTo(30, 38);
        horns.quadTo(14, 14, 34, 12);
        horns.quadTo(34, 26, 44, 32);
        horns.moveTo(82, 38);
        horns.quadTo(98, 14, 78, 12);
        horns.quadTo(78, 26, 68, 32);
        p.drawPath(horns);
        p.setBrush(secondary);
        p.drawEllipse(QPointF(46, 52), 5, 5);
        p.drawEllipse(QPointF(66, 52), 5, 5);

        p.setBrush(primary);
        const int bars = 1 + (companyCode % 4);
        for (int i = 0; i < bars; ++i)
            p.drawRoundedRect(QRectF(104, 20 + i * 18, 118 - i * 16, 12), 4, 4);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace server
