#include "DisplayList.h"
#include "Overloaded.h"

namespace report {
namespace {
QRectF boundsOf(const Item& item)
{
    return std::visit(Overloaded{
                          [](const TextItem& t) { return t.box; },
                          [](const LineItem& l) { return QRectF(l.from, l.to).normalized(); },
                          [](const RectItem& r) { return r.rect; },
                          [](const ImageItem& i) { return i.clip; },
                          [](const CheckBoxItem& c) { return c.box; },
                      },
                      item);
}
} // namespace

void translate(Item& item, double dy)
{
    std::visit(Overloaded{
                   [dy](TextItem& t) { t.box.translate(0, dy); },
                   [dy](LineItem& l) {
                       l.from.ry() += dy;
                       l.to.ry() += dy;
                   },
                   [dy](RectItem& r) { r.rect.translate(0, dy); },
                   [dy](ImageItem& i) {
                       i.target.translate(0, dy);
                       i.clip.translate(0, dy);
                   },
                   [dy](CheckBoxItem& c) { c.box.translate(0, dy); },
               },
               item);
}

double itemTop(const Item& item) { return boundsOf(item).top(); }
double itemBottom(const Item& item) { return boundsOf(item).bottom(); }

QString resolveText(const TextItem& item, int pageNumber, int pageCount)
{
    switch (item.late) {
    case LateText::None:
        return item.text;
    case LateText::PageNumber:
        return QString::number(pageNumber);
    case LateText::PageCount:
        return pageCount > 0 ? QString::number(pageCount) : QString();
    case LateText::PageOfPages:
        return pageCount > 0 ? QStringLiteral("Página %1 de %2").arg(pageNumber).arg(pageCount)
                             : QStringLiteral("Página %1").arg(pageNumber);
    }
    return item.text;
}

} // namespace report
