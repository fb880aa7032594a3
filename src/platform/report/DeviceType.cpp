#include "DeviceType.h"

namespace report {

std::optional<DeviceType> deviceTypeFromName(const QString& name)
{
    const QString n = name.trimmed();
    if (n.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0)
        return DeviceType::Screen;
    if (n.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0)
        return DeviceType::Printer;
    if (n.compare(QLatin1String("PDFFile"), Qt::CaseInsensitive) == 0)
        return DeviceType::PdfFile;
    return std::nullopt;
}

} // namespace report
