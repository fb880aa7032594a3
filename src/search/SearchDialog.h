#pragma once
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include <QStringList>
#include <QVariant>

class QAction;
class QLineEdit;
class QMenu;
class QSortFilterProxyModel;
class QTableView;
class QToolBar;
class QToolButton;
namespace ui { class QueryTableModel; }

namespace search {

// What the module's search dialogs share: the white tool bar with OK and Cancela, the grid
// over the dialog's query with the query standing on the grid's current row, the search box,
// the grid's menu (the search on F3, OK on Enter, Cancela on Esc, anywhere in the dialog) and
// the search box's menu (Enter searches, then the grid takes the focus). Each dialog builds
// its own search bar and search.
class SearchDialog : public ui::Form {
    Q_OBJECT
public:
    ~SearchDialog() override;

    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Localizar1Click();

    QToolBar* ToolBar1 = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QLineEdit* Word_Search = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    db::Query Query{QStringLiteral("Data_Base")};
    ui::QueryTableModel* DataSource1 = nullptr;

    QTableView* grid() const { return grid_; }
    // The query's row shown in the grid's row `row` (they differ while the grid sorts in memory).
    int queryRow(int gridRow) const;
    // The query's row the grid highlights; -1 for none.
    int currentQueryRow() const;

protected:
    struct Design {
        const char* name;            // the dialog's object name
        const char* gridName;        // DBGrid1, cxGrid1
        QString searchEntry;         // the F3 entry of the grid's menu
        QString boxEntry;            // the search box's menu entry
        bool sortsInMemory = false;  // a title click sorts the fetched rows, not the statement
        bool ownColumnWidths = false;  // afterOpen sizes the columns; they are not fitted to contents
    };
    explicit SearchDialog(const Design& design, QWidget* parent = nullptr);

    // The dialog's search, run by F3, by Enter in the search box and by its own button.
    virtual void runSearch() = 0;
    // A double click on the grid, on a row or on its empty area.
    virtual void gridDoubleClicked() = 0;
    // Each time the dialog shows.
    virtual void FormShow() {}
    // After every opening of the query, before the grid settles on its first row.
    virtual void afterOpen() {}

    QToolButton* addToolButton(const char* name, const QString& text);
    // While on, a confirmation (OK, the one-row rule) is dropped: a dialog that searches as it
    // shows must not close before the user has seen it.
    void setConfirmationSuppressed(bool on) { confirmationSuppressed_ = on; }
    // Runs the statement `lines` and shows its rows; on failure the grid is left empty.
    void reopen(const QStringList& lines);
    // Closes the query, the grid following.
    void closeQuery();
    // Sorts the list by the column: the sort section becomes "ORDER BY" and the column's name.
    void sortByColumn(int column);
    // One row confirms it; a second row returns to the first row shown and ends the command
    // silently.
    void singleMatchCheck();
    // Puts the query on the row the grid highlights, which is the row the user confirms.
    void followGrid();
    // The value of the 1-based column of the query's current row; null without a row. A column
    // the result lacks is an error.
    QVariant currentValue(int column) const;
    // Selects the search box's text once the dialog is active (showing drops the selection).
    void selectSearchTextWhenActive() { selectSearchText_ = true; }
    // Lays out tool bar, `bar` (may be null) and grid from top to bottom.
    void layOut(QWidget* bar);

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildMenus(const Design& design);

    QTableView* grid_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    bool selectSearchText_ = false;
    bool confirmationSuppressed_ = false;
    bool fitColumns_ = true;
};

} // namespace search
