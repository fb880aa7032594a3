#pragma once
#include "PgStyle.h"
#include "SearchCondition.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include <QVariant>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;
namespace ui { class QueryTableModel; }

// The module's general dialog for picking one row of any SELECT statement: the rows in a
// read-only grid, narrowed by a search over one column and re-sorted by a title click. It knows
// nothing of the tables it shows; one instance serves every caller, and what the user left in
// the search bar (text, case mode) is there again on the next call.
class TF_PesquisaGlobal5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the rows of `SQL` modally and returns the value of column `ResultField` (1-based) of
    // the row the user confirms; a null QVariant when the user cancels or closes the dialog, or
    // confirms an empty list. `DefaultField` (1-based over the statement's columns, a ROWID
    // column included) and `DefaultOperator` (1-based over the operator list) preselect the
    // search bar of `pgWordSearch`. A non-empty `OrderField` names the result column the list is
    // first sorted by. A database error while opening `SQL` leaves as an exception before the
    // dialog shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

    // The comparison part of a search condition; see search::predicate.
    static QString Predicado(const QString& operador, const QString& valor);

    // 1 while a call runs with the search bar, 0 with the list only.
    int tag() const { return tag_; }

    // Event handlers; the controls run them guarded.
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Localizar1Click();
    void Word_SearchChange();
    // The search; a second matching row ends the triggering command in the silent abort.
    void B_LocalizaClick();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    void FormShow();

    // Designed controls.
    QToolBar* ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;

    db::Query Query{QStringLiteral("Data_Base")};
    ui::QueryTableModel* DataSource1;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildToolBar();
    void buildSearchBar();
    void buildGrid();
    void buildMenus();
    search::CaseMode caseMode() const;
    // Runs the statement `lines` and shows its rows; on failure the grid is left empty.
    void reopen(const QStringList& lines);
    void fillFieldList(int defaultField);
    // One row confirms it; a second row returns to the first and aborts silently.
    void singleMatchCheck();
    QVariant chosenValue(int resultField) const;

    QAction* B_LocalizaDivider_ = nullptr;   // the tool-bar slots of B_Localiza and its divider
    QAction* B_LocalizaItem_ = nullptr;
    int tag_ = 0;
    bool selectSearchText_ = false;   // until the dialog is active
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
