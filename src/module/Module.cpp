#include "Module.h"
#include "platform/db/CivilTime.h"
#include "ClockCheck.h"
#include "DeferredInit.h"
#include "errors/U_Erro.h"
#include "platform/db/FormatSettings.h"
#include "platform/report/PrinterDevice.h"
#include "platform/ui/DialogTypes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModuleApplication.h"
#include "printing/PreviewPrinterDialog.h"
#include "reports/r212/U_RControleAmostra.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "session/U_Datamodule_Library.h"
#include "session/U_ZEPRA.h"
#include <QCoreApplication>
#include <QDateTime>
#include <stdexcept>

namespace module {

namespace {
ui::ModuleApplication* application = nullptr;
QString startFailure;
bool startDone = false;

// Each object goes even when the one before failed to; stopping never fails the host's unload.
template <class T>
void freeShared(T*& reference) noexcept
{
    T* object = reference;
    reference = nullptr;
    try {
        delete object;
    } catch (...) {
    }
}
} // namespace

void start() noexcept
{
    try {
        runDeferredInit();
        application = new ui::ModuleApplication();
        F_PesquisaGlobal = application->create<TF_PesquisaGlobal>();
        F_PesquisaGlobal2 = application->create<TF_PesquisaGlobal2>();
        F_PesquisaGlobal5 = application->create<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5Report = application->create<TF_PesquisaGlobal5Report>();
        F_Erro = application->create<TF_Erro>();
        DataModule_Library = application->create<TDataModule_Library>();
        ui::messages().followLanguageOf(&DataModule_Library->siLangDispatcher_Main);
        db::FormatSettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        // Printing without a preview asks through the same service as the rest of the module.
        printing::usePrinterDialogOfMessages();
        startDone = true;
    } catch (const std::exception& e) {
        startFailure = QString::fromUtf8(e.what());
    } catch (...) {
        startFailure = QStringLiteral("Unknown failure");
    }
    if (!startDone && startFailure.isEmpty())
        startFailure = QStringLiteral("Unknown failure");
}

bool started() { return startDone; }

void checkStarted()
{
    if (!startDone)
        throw std::runtime_error(("The R212 module could not start: " + startFailure).toStdString());
}

void dbSync(int handle)
{
    checkStarted();
    application->window();
    application->setExceptionHandler([](const std::exception_ptr& error) {
        if (F_Erro)
            F_Erro->Translate(error);
    });
    db::Database& database = DataModule_Library->Database1;
    database.closeDatasets();
    database.close();
    database.adopt(handle);
    const QString params = ParametrosSessao();
    database.release();
    QStringList lines = params.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    database.setParams(lines);
    database.adopt(handle);
    bool ok = false;
    const int language = database.param(QStringLiteral("LANGUAGE")).toInt(&ok);
    DataModule_Library->siLangDispatcher_Main.setLanguage(ok ? language : 1);
}

void showReport(bool modal)
{
    checkStarted();
    auto* form = application->create<TF_RControleAmostra>();
    F_RControleAmostra = form;
    const QDateTime server = DataServidor();
    const QDateTime local = db::civilNow();
    if (!modal) {
        form->showModeless();
        return;
    }
    struct FreeForm {
        TF_RControleAmostra* form;
        ~FreeForm()
        {
            if (F_RControleAmostra == form)
                F_RControleAmostra = nullptr;
            delete form;
        }
    } release{form};
    if (clocksDisagree(server, local)) {
        ui::messages().message(ui::MessageType::Warning,
                               QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    form->showModal();
}

void exit() noexcept
{
    freeShared(F_PesquisaGlobal);
    freeShared(F_PesquisaGlobal2);
    freeShared(F_PesquisaGlobal5);
    freeShared(F_PesquisaGlobal5Report);
    freeShared(F_Erro);
    freeShared(DataModule_Library);
    // The print dialog handler points into this library, which the host is about to unload.
    report::setPrintDialogHandler({});
    try {
        runDeferredFinalization();
    } catch (...) {
        // Stopping must not fail the host's unload.
    }
}

void unload() noexcept
{
    // Without the host's QApplication the windows can no longer be destroyed safely.
    if (QCoreApplication::instance()) {
        // Windows released with deleteLater (a closed preview) must go while their code is
        // still loaded; the host's event loop may never run again before the unload.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete application;
    }
    application = nullptr;
}

} // namespace module
