#pragma once
#include "forms/C_Form5.h"
#include "platform/db/Query.h"
#include "platform/report/QueryReader.h"
#include "platform/report/Report.h"

class QLabel;
class QTableView;
namespace ui { class QueryTableModel; }

// The accounting inconsistencies recorded for the error just raised, listed for the user and
// printable. Creating the form opens its query and reads the company and period captions;
// a database error there stops the creation. The form changes no data.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Imprime = nullptr;
    QTableView* cxGrid1 = nullptr;
    QLabel* footerTotal = nullptr;   // the footer's count under the "Empresa" column

    db::Query Q_Inconsistencia{QStringLiteral("Data_Base")};
    ui::QueryTableModel* DS_Inconsistencia = nullptr;
    report::QueryReader Q_Relatorio{Q_Inconsistencia};
    report::Report Relatorio;

    // Closes and opens Q_Inconsistencia again, the grid and its footer following.
    void ReabreInconsistencias();

    void B_ImprimeClick();
    void RelatorioBeforePrint();

    const QString& empresaContabil() const { return sEmpresaContabil; }
    const QString& periodoContabil() const { return sPeriodoContabil; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The captions of company and period (the base creation step has run in the base class).
    void FormCreate();
    void buildGrid();
    void placeFooter();

    QString sEmpresaContabil;
    QString sPeriodoContabil;
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
