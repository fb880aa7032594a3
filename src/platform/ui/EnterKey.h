#pragma once

class QKeyEvent;
class QTableView;
class QWidget;

namespace ui {

// Enter handling of the module's windows: in a multi-line text box Enter stays a line break,
// in a data grid it selects the next column (wrapping) and still reaches the grid, anywhere
// else it moves the focus on as Tab does.
enum class EnterAction {
    MoveFocus,
    NextGridColumn,
    PassThrough,
};

bool isEnterKey(const QKeyEvent* event);

// A QTableView counts as a data grid unless marked with setEnterMovesFocus().
EnterAction enterActionFor(const QWidget* control);
void setEnterMovesFocus(QWidget* control, bool movesFocus = true);

// Selects the next visible column of the current row, the first after the last.
void selectNextGridColumn(QTableView* grid);

} // namespace ui
