#pragma once
#include "forms/C_Consult_Form5.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TF_Print_Form5;
namespace db { class Query; }
namespace report { class Report; }

// The export dialog of a report window: the report's rows as a spreadsheet, or the report as
// a PDF document, written where the user says. It stays open for further exports.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the opener before showing; not owned.
    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    QLabel* Label1 = nullptr;
    QComboBox* cxComboFormaExportar = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;

    void B_LocalizaClick() override;
    void b_arquivoClick();

protected:
    void FormShow() override;

private:
    void FormCreate();
};

extern TF_RelatorioExportar* F_RelatorioExportar;
// The hidden print form whose exports the dialog runs; alive while the dialog is.
extern TF_Print_Form5* F_Print_Form5;
