#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

// The cells of a workbook's first sheet as openpyxl, a reader that is not ours, gives them:
// "A1" -> the value as Python's repr (texts quoted, numbers as written, date-times as
// datetime.datetime(...)), with the cell's number format after a tab for dates and numbers.
// On failure, one entry "error" with what the reader said.
QMap<QString, QString> workbookCells(const QString& file);

// The texts of column A of a workbook's first sheet, row by row (an empty cell an empty text),
// exactly as openpyxl reads them once the format's _xHHHH_ escapes are decoded (openpyxl leaves
// that to its caller; its own unescape does it). Before reading, every XML part of the archive
// is parsed by Python's XML parser: `error` receives what a reader said when a part is not
// well-formed or the file cannot be read, and the list is then empty.
QStringList workbookTexts(const QString& file, QString& error);

// Whether LibreOffice (soffice) is installed.
bool calcInstalled();

// Column A of a workbook's first sheet as LibreOffice Calc reads it: converted headless to CSV
// (UTF-8) and the CSV read back. `error` as for workbookTexts.
QStringList calcTexts(const QString& file, QString& error);

} // namespace testsupport
