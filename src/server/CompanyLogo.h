#pragma once
#include <QByteArray>
#include <QColor>

namespace server {

// A company's logo as the suite stores it: a Windows bitmap (BMP) of 240 x 104 pixels.
// Drawn from shapes only, so it needs no fonts and no GUI application object.
QByteArray makeCompanyLogo(int companyCode, const QColor& primary, const QColor& secondary);

} // namespace server
