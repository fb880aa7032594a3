#pragma once
#include <QString>
#include <functional>

namespace printing {

// How a written workbook reaches the user: the desktop's handler for the file, then LibreOffice
// (soffice). Each answers whether it could start; tests put their own in place.
struct SpreadsheetOpeners {
    std::function<bool(const QString& path)> desktop;
    std::function<bool(const QString& path)> office;
};

SpreadsheetOpeners& spreadsheetOpeners();

} // namespace printing
