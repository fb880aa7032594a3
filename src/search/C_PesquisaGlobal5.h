#pragma once
#include "PgStyle.h"
#include "WordSearchDialog.h"

// The module's general dialog for picking one row of any SELECT statement: the rows in a
// read-only grid, narrowed by a search over one column and re-sorted by a title click. It knows
// nothing of the tables it shows; one instance serves every caller, and what the user left in
// the search bar (text, case mode) is there again on the next call.
class TF_PesquisaGlobal5 : public search::WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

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
    void DBGrid1DblClick();
    void Word_SearchChange();
    // The search; a second matching row ends the triggering command in the silent abort.
    void B_LocalizaClick();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();

    // Designed controls.
    QToolButton* B_Localiza;
    QTableView* DBGrid1;

protected:
    void runSearch() override { B_LocalizaClick(); }
    void gridDoubleClicked() override { DBGrid1DblClick(); }
    void FormShow() override;
    void afterOpen() override { QueryAfterOpen(); }

private:
    void fillFieldListWithoutRowId(int defaultField);

    QAction* B_LocalizaDivider_ = nullptr;   // the tool-bar slots of B_Localiza and its divider
    QAction* B_LocalizaItem_ = nullptr;
    int tag_ = 0;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
