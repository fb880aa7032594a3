#include "SearchGrid.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace search {

void configureSearchGrid(QTableView* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(true);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->setSortingEnabled(false);

    QHeaderView* titles = grid->horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSortIndicatorShown(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The table selects a whole column when its title is pressed; here a title is a sort command.
    QObject::disconnect(titles, SIGNAL(sectionPressed(int)), grid, nullptr);
    QObject::disconnect(titles, SIGNAL(sectionEntered(int)), grid, nullptr);

    // The row indicator: fixed heights, so a long list costs nothing to lay out.
    QHeaderView* indicator = grid->verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 4);
    indicator->setSectionsClickable(false);
    indicator->setHighlightSections(false);
    indicator->setDefaultAlignment(Qt::AlignCenter);
    indicator->setMinimumWidth(14);
}

void hideRowIdColumns(QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        grid->setColumnHidden(c, title.toUpper() == QLatin1String("ROWID"));
    }
}

void settleGrid(QTableView* grid, bool fitColumns)
{
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    if (fitColumns)
        grid->resizeColumnsToContents();
    if (model->rowCount() == 0)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) {
            grid->setCurrentIndex(model->index(0, c));
            return;
        }
}

} // namespace search
