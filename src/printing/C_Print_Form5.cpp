#include "C_Print_Form5.h"
#include "forms/ModuleStyle.h"
#include "U_Preview.h"
#include "forms/ToolBarStrip.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "session/U_Datamodule_Library.h"
#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QPrinter>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(forms::moduleFont());
    resize(481, 199);
    setKeyPreview(true);
    setEnterAsTab(true);

    const forms::ToolBarStrip strip = forms::buildToolBarStrip(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;
    Panel_ToolBar->setGeometry(0, 0, width(), 37);

    // The buttons leave room for a picture; this base form carries none.
    B_Visualiza = forms::addToolButton(ToolBar1, "B_Visualiza", QStringLiteral("&Visualiza"),
                                       QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = forms::addToolButton(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    B_Exportar = forms::addToolButton(ToolBar1, "B_Exportar", QStringLiteral("E&xportar"), QStringLiteral("Exportar"));
    B_Envia = forms::addToolButton(ToolBar1, "B_Envia", QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"));
    B_Sair = forms::addToolButton(ToolBar1, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    forms::addToolDivider(ToolBar1, "ToolButton1");
    forms::setToolVisible(ToolBar1, B_Exportar, false);
    forms::setToolVisible(ToolBar1, B_Envia, false);

    // The designed bindings: the most-derived handler of each name, found when clicked.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    connect(B_Sair, &QToolButton::clicked, this, ui::guard([this] { B_SairClick(B_Sair); }));

    FormCreate();
    registerTranslations();
}

TF_Print_Form5::~TF_Print_Form5()
{
    if (DataModule_Library)
        DataModule_Library->siLangDispatcher_Main.unregisterForm(this);
}

void TF_Print_Form5::FormCreate()
{
    QCoreApplication::processEvents();
    connect(B_Visualiza, &QToolButton::clicked, this, ui::guard([this] { ExecutaVisualiza(B_Visualiza); }));
    connect(B_Imprime, &QToolButton::clicked, this, ui::guard([this] { ExecutaImprime(B_Imprime); }));
    BotaoClicado = false;
}

void TF_Print_Form5::registerTranslations()
{
    if (!DataModule_Library)
        return;
    const i18n::TranslationTable table = {
        {QString(), "windowTitle", QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report")},
        {QStringLiteral("B_Visualiza"), "text", QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View")},
        {QStringLiteral("B_Imprime"), "text", QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")},
        {QStringLiteral("B_Envia"), "text", QStringLiteral("&Envia"), QStringLiteral("&Envia"), QStringLiteral("&Send")},
        {QStringLiteral("B_Sair"), "text", QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")},
        {QStringLiteral("B_Visualiza"), "toolTip", QStringLiteral("Exibir o relatório em vídeo"),
         QStringLiteral("Vea el informe en video"), QStringLiteral("View the report on video")},
        {QStringLiteral("B_Imprime"), "toolTip", QStringLiteral("Imprimir o relatório"),
         QStringLiteral("Imprimir el informe"), QStringLiteral("Print the report")},
        {QStringLiteral("B_Envia"), "toolTip", QStringLiteral("Enviar E-mail"), QStringLiteral("Enviar correo"),
         QStringLiteral("Send E-mail")},
        {QStringLiteral("B_Sair"), "toolTip", QStringLiteral("Fechar a janela"), QStringLiteral("Cierre la ventana"),
         QStringLiteral("Close the window")},
    };
    DataModule_Library->siLangDispatcher_Main.registerForm(this, table);
}

void TF_Print_Form5::setReportCaption(const QString& caption)
{
    setWindowTitle(caption);
    if (DataModule_Library)
        DataModule_Library->siLangDispatcher_Main.registerForm(this, {{QString(), "windowTitle", caption, caption, caption}});
}

void TF_Print_Form5::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // A window coming back from minimised is no new showing: the filters the user set stay.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TF_Print_Form5::FormShow() {}
void TF_Print_Form5::B_VisualizaClick(QObject*) {}
void TF_Print_Form5::B_ImprimeClick(QObject*) {}
void TF_Print_Form5::B_SairClick(QObject*) { close(); }
void TF_Print_Form5::ToolButton6Click(QObject*) { close(); }

void TF_Print_Form5::B_ConfiguraClick(QObject*)
{
    QPrinter printer(QPrinter::HighResolution);
    ui::PrinterDialogOptions options;
    options.pageRange = true;
    ui::messages().printerDialog(printer, options);   // the answer is not examined
}

void TF_Print_Form5::runGuarded(const ClickHandler& handler, QObject* sender)
{
    controlBeforeRun_ = activeControl();
    // Leaving the field first makes its exit check run before the report is built.
    clearActiveControl();
    if (BotaoClicado)
        throw ui::Abort();
    BotaoClicado = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{BotaoClicado};
    if (handler)
        handler(sender);
}

void TF_Print_Form5::giveFocusBack()
{
    QWidget* control = controlBeforeRun_;
    // Only when the focus was left with the window itself: a field whose check refused its
    // value keeps it.
    if (!control || !control->isVisible() || !control->isEnabled())
        return;
    if (QWidget* now = focusWidget(); now && now != this)
        return;
    control->setFocus(Qt::OtherFocusReason);
}

void TF_Print_Form5::ExecutaVisualiza(QObject* sender) { runGuarded(EventoVisualizaFilho, sender); }
void TF_Print_Form5::ExecutaImprime(QObject* sender) { runGuarded(EventoImprimeFilho, sender); }

void TF_Print_Form5::Preview(QObject*, report::Report& report)
{
    F_Preview = new TF_Preview();
    struct Release {
        ~Release()
        {
            TF_Preview* p = F_Preview;
            F_Preview = nullptr;
            if (p)
                p->release();
            form->giveFocusBack();
        }
        TF_Print_Form5* form;
    } release{this};
    F_Preview->Execute(report);
}
