#include "TextHits.h"
#include "platform/report/TextMetrics.h"

namespace report {

std::vector<QRectF> textHits(const Page& page, const QString& needle, int pageCount, TextMetrics& metrics)
{
    std::vector<QRectF> hits;
    if (needle.isEmpty())
        return hits;
    for (const Item& item : page.items) {
        const auto* t = std::get_if<TextItem>(&item);
        if (!t)
            continue;
        const QString shown = resolveText(*t, page.number, pageCount);
        if (!shown.contains(needle, Qt::CaseInsensitive))
            continue;
        const double measured = metrics.width(t->font, shown);
        const double width = t->box.width() > 0 ? std::min(measured, t->box.width()) : measured;
        const double height = t->box.height() > 0 ? t->box.height() : metrics.lineHeight(t->font);
        double left = t->box.left();
        if (t->alignment & Qt::AlignRight)
            left = t->box.right() - width;
        else if (t->alignment & Qt::AlignHCenter)
            left = t->box.left() + (t->box.width() - width) / 2;
        hits.emplace_back(left, t->box.top(), width, height);
    }
    return hits;
}

} // namespace report
