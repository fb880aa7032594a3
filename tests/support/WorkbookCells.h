#pragma once
#include <QMap>
#include <QString>

namespace testsupport {

// The cells of a workbook's first sheet as openpyxl, a reader that is not ours, gives them:
// "A1" -> the value as Python's repr (texts quoted, numbers as written, date-times as
// datetime.datetime(...)), with the cell's number format after a tab for dates and numbers.
// On failure, one entry "error" with what the reader said.
QMap<QString, QString> workbookCells(const QString& file);

} // namespace testsupport
