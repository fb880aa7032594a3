#pragma once
#include <QString>

class QWidget;
namespace db { class Query; }

namespace printing {

// The print form's workbook component as the exports leave it: one sheet more after every
// export, and the file last written.
struct WorkbookComponent {
    int sheetCount = 1;
    QString fileName;
};

// The rows of `query`, from its first to its end, as the spreadsheet application fills them:
// row 1 the titles (written with the first row, so none for an empty query), then each value
// as a number when its text reads as one, as a date when its text is a date alone, else as
// text, a null as an empty cell; widths grow to fit (title + 3, value + 10). The first `columns` fields (0: all).
// Throws when `columns` exceeds the fields or the rows exceed a worksheet; nothing is written
// then. Afterwards a query that keeps its rows stands on its first row (a unidirectional one is
// left for its next reader to rewind). Returns the texts cut to a cell's limit.
int writeWorkbookTypedByText(db::Query& query, const QString& path, int columns, QWidget* progressParent);

// The rows of `query`, from its first to its end, on sheet 0 "Relatório" under a title row,
// each value typed by its field's type, a null of any type as an empty cell; rows beyond a
// worksheet continue on "Relatório 2" and on, each under the titles. Then the component's
// empty sheets. `rowsPerSheet` counts the title row (a worksheet holds 1,048,576). Replaces any
// file of the name; throws on failure. Afterwards a query that keeps its rows stands on its first
// row (a unidirectional one is left for its next reader to rewind). Returns the texts cut to a
// cell's limit.
int writeWorkbookTypedByField(db::Query& query, const QString& path, WorkbookComponent& xls,
                              QWidget* progressParent, int rowsPerSheet = 1048576);

// What the user is told when `cells` texts were cut to a cell's limit.
QString cutTextsNotice(int cells);

} // namespace printing
