#include "EnterKey.h"
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace ui {
namespace {

constexpr const char* enterMovesFocusProperty = "ui_enterMovesFocus";

} // namespace

bool isEnterKey(const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Ctrl/Alt+Enter are other commands, not Enter.
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

EnterAction enterActionFor(const QWidget* control)
{
    if (!control)
        return EnterAction::MoveFocus;
    if (qobject_cast<const QTextEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control))
        return EnterAction::PassThrough;
    if (qobject_cast<const QTableView*>(control) && !control->property(enterMovesFocusProperty).toBool())
        return EnterAction::NextGridColumn;
    return EnterAction::MoveFocus;
}

void setEnterMovesFocus(QWidget* control, bool movesFocus)
{
    control->setProperty(enterMovesFocusProperty, movesFocus);
}

void selectNextGridColumn(QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const QModelIndex root = grid->rootIndex();
    const int columns = model->columnCount(root);
    if (columns <= 0 || model->rowCount(root) <= 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : -1;
    for (int step = 1; step <= columns; ++step) {
        const int next = (column + step + columns) % columns;
        if (!grid->isColumnHidden(next)) {
            grid->setCurrentIndex(model->index(row, next, root));
            return;
        }
    }
}

} // namespace ui
