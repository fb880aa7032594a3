// The print form's exports: spreadsheet files, PDF files and the export dialog.
#include "C_Print_Form5.h"
#include "C_RelatorioExportar.h"
#include "ExportQuestions.h"
#include "SpreadsheetExport.h"
#include "SpreadsheetOpener.h"
#include "platform/report/Report.h"
#include "platform/ui/DialogTypes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

using printing::mayReplace;
using printing::tellExported;

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (!mayReplace(caminho))
        return;
    int cut = 0;
    {
        ui::WaitCursor busy(this, Qt::BusyCursor);
        cut = printing::writeWorkbookTypedByText(Q_Registro, caminho, NumeroTotalColunas, this);
    }
    tellExported(cut);
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho)
{
    try {
        int cut = 0;
        {
            ui::WaitCursor hourglass;
            cut = printing::writeWorkbookTypedByField(Q_Registro, caminho, XLS, this);
        }
        const QString notice = cut > 0 ? printing::cutTextsNotice(cut) + QLatin1Char('\n') : QString();
        if (ui::messages().messageBox(QStringLiteral("Exportação concluída! \n") + notice
                                          + QStringLiteral("Deseja visualizar a planilha?"),
                                      QStringLiteral(".:: Processo Concluído ::."), ui::MessageType::Confirmation,
                                      ui::Button::Yes | ui::Button::No)
            == ui::Button::Yes)
            abrir_planilha(XLS.fileName);
    } catch (...) {
        ui::messages().message(ui::MessageType::Information,
                               QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                              "Office ou OpenOffice."));
    }
}

void TF_Print_Form5::abrir_planilha(const QString& arquivo)
{
    const printing::SpreadsheetOpeners& open = printing::spreadsheetOpeners();
    const auto tries = [&](const std::function<bool(const QString&)>& opener) {
        try {
            return opener && opener(arquivo);
        } catch (...) {
            return false;
        }
    };
    if (tries(open.desktop) || tries(open.office))
        return;
    ui::messages().messageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                             "Verifique se algum destes softwares estão instalado!"),
                              QStringLiteral(".:: Advertência ::."), ui::MessageType::Warning, ui::Button::Ok);
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    if (!mayReplace(caminho))
        return;
    ppRelatorio.setDeviceType(QStringLiteral("PDFFile"));
    ppRelatorio.setTextFileName(caminho);
    ppRelatorio.setShowPrintDialog(false);
    {
        ui::WaitCursor hourglass;
        ppRelatorio.print();
    }
    tellExported();
}

void TF_Print_Form5::exportar_relatorio(db::Query& Q_Registro, report::Report& ppRelatorio, int NumeroTotalColunas)
{
    F_RelatorioExportar = new TF_RelatorioExportar();
    struct Release {
        ~Release()
        {
            TF_RelatorioExportar* dialog = F_RelatorioExportar;
            F_RelatorioExportar = nullptr;
            delete dialog;
        }
    } release;
    F_RelatorioExportar->Q_Registro = &Q_Registro;
    F_RelatorioExportar->ppRelatorio = &ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->showModal();
}
