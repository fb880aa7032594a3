#pragma once
#include <QPointer>
#include "SpreadsheetExport.h"
#include "platform/ui/Form.h"
#include <functional>

class QFrame;
class QToolBar;
class QToolButton;
class QWidget;
namespace db { class Query; }
namespace report { class Report; }

// The common base of the module's report windows: a tool bar to show, print and close, a
// guard that runs the window's show or print handler once at a time and only after the
// focused field has finished its exit checks, and Enter moving on between fields.
class TF_Print_Form5 : public ui::Form {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject* sender)>;

    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;
    QToolButton* B_Envia = nullptr;
    QToolButton* B_Sair = nullptr;

    // True while a show or print handler runs; one flag for both buttons.
    bool BotaoClicado = false;
    // The handlers the buttons were bound to when the window was made.
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    // Hooks a report window overrides; each override calls the base first.
    virtual void FormShow();
    virtual void B_VisualizaClick(QObject* sender);
    virtual void B_ImprimeClick(QObject* sender);

    void B_SairClick(QObject* sender);
    void ToolButton6Click(QObject* sender);
    void B_ConfiguraClick(QObject* sender);
    // Shows the report in the preview window until the user closes it; the caller has set
    // the report's device to "Screen".
    void Preview(QObject* sender, report::Report& report);

    // The workbook component of the spreadsheet exports.
    printing::WorkbookComponent XLS;

    // The query's rows as a workbook typed by their texts, after asking before replacing a file;
    // failures reach the caller. NumeroTotalColunas leading columns, 0 for all.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // The query's rows as a workbook typed by their fields, replacing any file, then offers to
    // open it; every failure is reported here and none reaches the caller.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    // Opens the file in the desktop's spreadsheet application, or in LibreOffice; a warning
    // when neither starts.
    void abrir_planilha(const QString& arquivo);
    // The report printed to the PDF file, after asking before replacing one.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    // The export dialog over this query and report, shown modally.
    void exportar_relatorio(db::Query& Q_Registro, report::Report& ppRelatorio, int NumeroTotalColunas);

protected:
    // A report window's own binding of a button, made in its constructor (before any click):
    // for example both buttons to one handler that tells them apart by the sender.
    void bindVisualiza(ClickHandler handler) { EventoVisualizaFilho = std::move(handler); }
    void bindImprime(ClickHandler handler) { EventoImprimeFilho = std::move(handler); }
    // A report window's own caption: the same in every language (only the base form's own
    // caption follows the interface language).
    void setReportCaption(const QString& caption);

    void showEvent(QShowEvent* event) override;

    // After the preview closes: the control that had the focus before the report's button has
    // it again, so that what the user types next goes where it went before.
    void giveFocusBack();

private:
    void FormCreate();
    void ExecutaVisualiza(QObject* sender);
    void ExecutaImprime(QObject* sender);
    void runGuarded(const ClickHandler& handler, QObject* sender);

    QPointer<QWidget> controlBeforeRun_;   // what had the focus when the report's button was clicked
    void registerTranslations();
};
