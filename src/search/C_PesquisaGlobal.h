#pragma once
#include "SearchDialog.h"
#include <QVariantList>

class QFrame;
class QLabel;
class QRadioButton;

// The parameter-driven search dialog: the caller loads its own statement into Query; with
// WordSearch on, the typed text reaches the statement only as the value of its parameter
// WordSearch (an upper-cased LIKE pattern). A title click sorts by that column, ascending and
// descending in turn. The chosen row's columns stay available through GetResults.
class TF_PesquisaGlobal : public search::SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    int ResultField = 1;
    bool WordSearch = false;

    // Shows the caller's statement modally. Confirmed: the value of column ResultField of the
    // chosen row, every column of which is kept for GetResults; otherwise null, the kept values
    // untouched.
    QVariant Open();
    // The column `index` (1-based) of the row the last confirmed Open returned from. Throws
    // std::out_of_range for an index outside that row.
    QVariant GetResults(int index) const;

    // The LIKE pattern of the search box's text for the chosen pattern mode.
    QString pattern() const;

    void B_PesquisaClick();
    void Pesquisar2Click();
    void DBGrid1DblClick();
    // Sorts by the column; a statement that then fails is reported as "Erro no filtro!" and the
    // previous one comes back.
    void DBGrid1TitleClick(int column);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QToolButton* B_Pesquisa = nullptr;
    QTableView* DBGrid1 = nullptr;

protected:
    void runSearch() override { B_PesquisaClick(); }
    void gridDoubleClicked() override { DBGrid1DblClick(); }
    void FormShow() override;

private:
    void setWordSearchParam();
    void reopenQuery();

    QVariantList Results;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
