#pragma once
#include "PgStyle.h"
#include "WordSearchDialog.h"
#include <QVariant>
#include <optional>

class QCheckBox;
class QFrame;

// What a caller hands the report search dialog before each call; reset after every call.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;      // over the statement's columns, after SEL in multi-select mode
    QVariant DefaultField = 2;     // over the search field list
    QVariant DefaultOperator = 3;  // over the operator list
    QString nomeCampoAtivo;        // the active-flag column (upper case), the statement's last
    pgStyle Style = pgWordSearch;  // not consulted: the search bar is always there
    bool utilizaMultiplasSelecao = false;
};

// The search dialog for report filters: the word search of the module's search dialog, plus
// ticking any number of rows (the statement's first column SEL, 0 or 1, feeds the ticks and
// nothing is written back), a filter on the active flag and inactive rows in red.
class TF_PesquisaGlobal5Report : public search::WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // Shows the rows of parametrosPesquisa.Sql modally. Confirmed: the texts of column
    // ResultField of the chosen row, or of every ticked row in the result's order (the one row
    // of a one-row result, ticked or not); cancelled: nothing. The parameters are reset in
    // every case; a failure propagates after the reset.
    std::optional<QStringList> Open();

    static QString Predicado(const QString& operador, const QString& valor);

    void B_LocalizaClick();
    void Word_SearchChange();
    void cxGrid1DBTableView1DblClick();
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    int tag() const { return tag_; }

    QToolButton* B_Localiza = nullptr;
    QFrame* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QTableView* cxGrid1 = nullptr;
    QFrame* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;

    static constexpr int kDataColumns = 9;   // grid columns 1 to 9; 0 ticks, 10 the flag
    static constexpr int kTickColumnWidth = 41;
    static constexpr int kFirstColumnMinimum = 50;   // when the columns fit their contents

protected:
    void runSearch() override { B_LocalizaClick(); }
    void gridDoubleClicked() override { cxGrid1DBTableView1DblClick(); }
    void FormShow() override;
    void afterOpen() override { layOutColumns(); }

private:
    void resetParameters();
    QStringList statementLines() const;
    void bindColumns(const QStringList& fields);
    void layOutColumns();
    QStringList chosenValues();
    void tickAll(const std::function<bool(bool)>& tick);
    bool situationShown() const;

    QString flagField_;     // the flag column's name as the result spells it; empty for none
    bool multi_ = false;
    qsizetype entries_ = 0; // the search field list's entries before SEL goes
    bool showing_ = false;  // a confirmation made while showing is dropped
    int tag_ = 0;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
