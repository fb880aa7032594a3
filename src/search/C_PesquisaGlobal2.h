#pragma once
#include "PgStyle.h"
#include "WordSearchDialog.h"

// The first form of the word search dialog: the same statement wrapping, search bar and
// comparisons, with "Contendo" first among the operators, no initial sort, no hidden ROWID and
// no closing on a single match (a search only lists again).
class TF_PesquisaGlobal2 : public search::WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // As the word search dialog's Open; DefaultField counts every column, ROWID included, and
    // DefaultOperator this dialog's operator order.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    static QString Predicado(const QString& operador, const QString& valor);
    // This dialog's operators, in its order.
    static const QStringList& operators();

    void B_PesquisaClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);

    QToolButton* B_Pesquisa = nullptr;
    QTableView* DBGrid1 = nullptr;

protected:
    void runSearch() override { B_PesquisaClick(); }
    void gridDoubleClicked() override { DBGrid1DblClick(); }
    void FormShow() override;

private:
    bool words_ = false;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
