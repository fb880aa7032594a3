#pragma once
#include <QList>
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

// The first sheet of each workbook as LibreOffice Calc reads it, in one run of soffice (slow to
// start: convert every file a test needs at once): converted headless to CSV (UTF-8), each
// record a list of its fields, an empty cell an empty field. `error` as for workbookTexts.
QList<QList<QStringList>> calcSheets(const QStringList& files, QString& error);

// Column A of a workbook's first sheet as LibreOffice Calc reads it; see calcSheets.
QStringList calcTexts(const QString& file, QString& error);

// What LibreOffice can hold of a text: it keeps a cell's lines as paragraphs, so a CR LF comes
// back as one line break; every other character stays.
inline QString asCalcHoldsIt(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

} // namespace testsupport
