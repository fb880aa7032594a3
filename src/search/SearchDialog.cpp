#include "SearchDialog.h"
#include "EnterKeyAction.h"
#include "SearchGrid.h"
#include "forms/ModuleStyle.h"
#include "StatementSections.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/db/SqlQuoting.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/WaitCursor.h"
#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace search {
namespace {

// Double clicks anywhere in the grid's viewport, rows or empty area alike.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ui::guarded(action_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

} // namespace

SearchDialog::SearchDialog(const Design& design, QWidget* parent) : ui::Form(parent)
{
    setObjectName(QLatin1String(design.name));
    setWindowTitle(QStringLiteral("Pesquisa "));
    setFont(forms::moduleFont());

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { background: white; border: none; spacing: 2px; padding: 2px; }"
        "QToolButton { color: navy; font-weight: bold; padding: 3px 8px; }"
        "QToolButton:disabled { color: gray; }"));
    B_OK = addToolButton("B_OK", QStringLiteral("&OK"));
    B_Cancela = addToolButton("B_Cancela", QStringLiteral("&Cancela"));
    connect(B_OK, &QToolButton::clicked, this, ui::guard([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guard([this] { B_CancelaClick(); }));

    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));

    grid_ = new QTableView(this);
    grid_->setObjectName(QLatin1String(design.gridName));
    DataSource1 = new ui::QueryTableModel(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    configureSearchGrid(grid_);
    if (design.sortsInMemory) {
        sorted_ = new QSortFilterProxyModel(this);
        sorted_->setSourceModel(DataSource1);
        sorted_->setSortRole(ui::QueryTableModel::ValueRole);
        grid_->setModel(sorted_);
        grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);   // the statement's order
        grid_->horizontalHeader()->setSortIndicatorShown(true);
        grid_->setSortingEnabled(true);
    } else {
        grid_->setModel(DataSource1);
    }
    fitColumns_ = !design.ownColumnWidths;
    // The query stands on the grid's current row, as the value returned is read from it.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            ui::guard([this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    followGrid();
            }));
    grid_->viewport()->installEventFilter(new DoubleClickFilter(this, [this] { gridDoubleClicked(); }));

    buildMenus(design);
    // Enter in the search box belongs to the box's own menu entry, not to the dialog's "OK".
    bindEnterKey(Word_Search, [this] { Localizar1Click(); });
}

SearchDialog::~SearchDialog()
{
    // The model reads the query, which goes before the form's children do; the grid goes
    // first (unsetting its model would only make Qt warn about a null model).
    delete grid_;
    grid_ = nullptr;
    delete sorted_;
    delete DataSource1;
}

int SearchDialog::queryRow(int gridRow) const
{
    return sorted_ ? sorted_->mapToSource(sorted_->index(gridRow, 0)).row() : gridRow;
}

int SearchDialog::currentQueryRow() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? queryRow(current.row()) : -1;
}

void SearchDialog::followGrid()
{
    const int row = currentQueryRow();
    if (row < 0 || !Query.isOpen())
        return;
    Query.moveTo(row);
    DataSource1->setIndicatorRow(row);
}

QToolButton* SearchDialog::addToolButton(const char* name, const QString& text)
{
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addWidget(button);
    return button;
}

void SearchDialog::buildMenus(const Design& design)
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(design.searchEntry);
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    // The menu's keys work anywhere in the dialog.
    for (QAction* action : {Pesquisar1, OK1, Cancela1}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(Pesquisar1, &QAction::triggered, this, ui::guard([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, ui::guard([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guard([this] { Cancela1Click(); }));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(design.boxEntry);
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    // Shown in the menu; the key itself reaches the entry through bindEnterKey.
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    Localizar1->setShortcutContext(Qt::WidgetShortcut);
    connect(Localizar1, &QAction::triggered, this, ui::guard([this] { Localizar1Click(); }));

    const auto popupAt = [](QMenu* menu, QWidget* widget) {
        return [menu, widget](const QPoint& pos) { menu->popup(widget->mapToGlobal(pos)); };
    };
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, this));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, grid_->viewport()));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu2, Word_Search));
}

void SearchDialog::layOut(QWidget* bar)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    if (bar)
        layout->addWidget(bar);
    layout->addWidget(grid_, 1);
}

void SearchDialog::B_OKClick()
{
    if (!confirmationSuppressed_)
        setModalResult(ui::ModalResult::Ok);
}

void SearchDialog::B_CancelaClick() { setModalResult(ui::ModalResult::Cancel); }

void SearchDialog::OK1Click() { B_OKClick(); }

void SearchDialog::Cancela1Click() { B_CancelaClick(); }

void SearchDialog::Pesquisar1Click() { runSearch(); }

void SearchDialog::Localizar1Click()
{
    runSearch();
    // Without rows the grid has nothing to choose: the focus stays in the search text, so what
    // the user types next goes there and Enter searches again instead of confirming nothing.
    if (!Query.isOpen() || Query.isEmpty())
        return;
    grid_->setFocus(Qt::OtherFocusReason);
}

void SearchDialog::reopen(const QStringList& lines)
{
    DataSource1->change([&] {
        setStatementLines(Query, lines);
        Query.open();
    });
    afterOpen();
    settleGrid(grid_, fitColumns_);
}

void SearchDialog::closeQuery()
{
    DataSource1->change([this] { Query.close(); });
}

void SearchDialog::sortByColumn(int column)
{
    const QString field = DataSource1->fieldName(column);
    if (!Query.isOpen() || field.isEmpty())
        return;
    ui::WaitCursor hourglass;
    QStringList lines = Query.lines();
    setOrderByLine(lines, QStringLiteral("ORDER BY ") + db::sqlQuotedIdentifier(field));
    reopen(lines);
}

void SearchDialog::singleMatchCheck()
{
    if (Query.isEmpty())
        return;
    Query.first();
    int rows = 0;
    while (!Query.eof()) {
        if (++rows == 2) {
            // Never walks further than the second row, however many match. The first row is
            // the one shown first: the grid may sort the rows in memory.
            Query.first();
            followGrid();
            throw ui::Abort();
        }
        Query.next();
    }
    Query.first();
    B_OKClick();
}

QVariant SearchDialog::currentValue(int column) const
{
    // A closed result set (a failed search) or an empty one has no row to give.
    if (!Query.isOpen() || Query.isEmpty())
        return {};
    return Query.field(column - 1).asVariant();
}

void SearchDialog::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    ui::guarded([this] { FormShow(); });
}

bool SearchDialog::event(QEvent* event)
{
    const bool handled = ui::Form::event(event);
    if (event->type() == QEvent::WindowActivate && selectSearchText_) {
        // Showing the window drops the edit's selection once the window is activated; select
        // again after that, so typing replaces the previous search.
        selectSearchText_ = false;
        QMetaObject::invokeMethod(Word_Search, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return handled;
}

} // namespace search
