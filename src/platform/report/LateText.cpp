#include "LateText.h"
#include "Units.h"
#include <cmath>

namespace report {

FittedText fitLateText(const TextItem& item, int pageNumber, int pageCount,
                       const std::function<double(const QString&)>& widthMm)
{
    const double size = item.font.pointSize;
    if (item.late == LateText::None)
        return {item.text, size};
    QStringList forms{resolveText(item, pageNumber, pageCount)};
    if (item.late == LateText::PageOfPages)
        forms << (pageCount > 0 ? QStringLiteral("%1/%2").arg(pageNumber).arg(pageCount) : QString::number(pageNumber));
    const double room = item.box.width() + units::kEpsilonMm;
    double width = 0.0;
    for (const QString& form : forms) {
        width = widthMm(form);
        if (width <= room)
            return {form, size};
    }
    // Smaller in steps of a twentieth of a point, so the text ends inside the box.
    const double smaller = std::floor(size * item.box.width() / width * 20.0) / 20.0;
    return {forms.back(), std::max(smaller, 1.0)};
}

} // namespace report
