#pragma once
#include "R212Report.h"
#include "platform/db/Query.h"
#include "printing/C_Print_Form5.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
namespace forms {
class TDateEdit;
class TNumEdit;
}

// The window of report R212: a production line, a range of production dates and, optionally,
// a production order, a sales order and a product; all samples or those without a collection
// record. Each number is checked against the database as its field is left.
class TF_RControleAmostra : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RControleAmostra(QWidget* parent = nullptr);
    ~TF_RControleAmostra() override;

    QComboBox* cmbLinha = nullptr;
    forms::TDateEdit* edtDataInicial = nullptr;
    forms::TDateEdit* edtDataFinal = nullptr;
    forms::TNumEdit* edtOrdemProducao = nullptr;
    QToolButton* btnOrdemProducao = nullptr;
    QLabel* txtOrdemProducao = nullptr;
    forms::TNumEdit* edtOrdemVenda = nullptr;
    QToolButton* btnOrdemVenda = nullptr;
    QLabel* txtOrdemVenda = nullptr;
    QLineEdit* edtProduto = nullptr;
    QToolButton* btnProduto = nullptr;
    QLabel* txtProduto = nullptr;
    QRadioButton* rdbSorteadas = nullptr;
    QRadioButton* rdbSorteadasSemColeta = nullptr;

    db::Query Q_Linha{QStringLiteral("Data_Base")};
    r212::R212Report report;   // Q_Relatorio, ppDBPipeline1, ppRelatorio

    void FormShow() override;
    void B_VisualizaClick(QObject* sender) override;
    void edtOrdemProducaoExit();
    void edtOrdemVendaExit();
    void edtProdutoExit();
    void btnOrdemProducaoClick();
    void btnOrdemVendaClick();
    void btnProdutoClick();
    void ppRelatorioBeforePrint();

    // The selected line's identifier, 0 when the list is empty.
    double linhaSelecionada() const;

protected:
    bool previewKeyPress(QWidget* target, QKeyEvent* event) override;

private:
    void buildControls();
    void fillLineBox();
    void lineChosen(int index);
};

extern TF_RControleAmostra* F_RControleAmostra;
