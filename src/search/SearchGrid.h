#pragma once

class QTableView;

namespace search {

// The search dialogs' result grid: read-only, bold clickable titles without a sort indicator,
// a row indicator, resizable columns, column and row lines, Tab moving between cells.
// A title click only reports the click; it does not select the column.
void configureSearchGrid(QTableView* grid);

// Hides every column whose title, upper-cased, is ROWID.
void hideRowIdColumns(QTableView* grid);

// After the rows changed: columns fitted to their titles and the rows shown (unless the dialog
// keeps widths of its own), the current cell on the first row's first visible column (none for
// an empty list).
void settleGrid(QTableView* grid, bool fitColumns = true);

} // namespace search
