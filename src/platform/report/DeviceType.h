#pragma once
#include <QString>
#include <optional>

namespace report {

enum class DeviceType { Screen, Printer, PdfFile };

// "Screen", "Printer" and "PDFFile", compared without regard to case; nullopt for other names.
std::optional<DeviceType> deviceTypeFromName(const QString& name);

} // namespace report
