#include "U_Preview.h"
#include "PreviewFindBar.h"
#include "PreviewIcons.h"
#include "PreviewSidePanel.h"
#include "forms/ToolIcons.h"
#include "PreviewPageNumber.h"
#include "PreviewPrinterDialog.h"
#include "PreviewZoom.h"
#include "C_Print_Form5.h"
#include "ExportQuestions.h"
#include "platform/report/QueryReader.h"
#include "platform/report/Report.h"
#include "platform/ui/DialogTypes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "forms/NumEdit.h"
#include "platform/report/viewer/Viewer.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TF_Preview* F_Preview = nullptr;

namespace {

const QColor kNavy(0, 0, 128);

QFont formFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void paintText(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// A flat tool-bar button that never takes the focus, so the page box keeps it.
QToolButton* flatButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(icon);
    button->setToolTip(hint);
    return button;
}

QFrame* groupFrame(QWidget* parent, const char* name, QSize size)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setFixedSize(size);
    return frame;
}

QLabel* groupLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    paintText(label, kNavy);
    return label;
}

} // namespace

TF_Preview::TF_Preview(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setFont(formFont(11, false));
    resize(979, 692);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    createToolBar();
    layout->addWidget(ToolBar1);

    ppViewer1 = new report::Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    PanelIndice = new printing::PreviewSidePanel(*ppViewer1, this);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(PanelIndice);
    middle->addWidget(ppViewer1, 1);
    layout->addLayout(middle, 1);
    FindBar = new printing::PreviewFindBar(*ppViewer1, this);
    layout->addWidget(FindBar);

    createStatusLine();
    layout->addWidget(Panel1);

    createExportMenu();
    createPopupMenu();
    setTabOrder(NumEdit1, AdrockComboBox1);
    connectHandlers();
    printing::usePrinterDialogOfMessages();
}

void TF_Preview::createToolBar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    auto* strip = new QVBoxLayout(ToolBar1);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 1);
    bar->setSpacing(0);
    strip->addLayout(bar, 1);
    // The tool bar's bottom edge line.
    auto* edge = new QFrame(ToolBar1);
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Sunken);
    edge->setFixedHeight(2);
    strip->addWidget(edge);

    const QFont buttonFont = formFont(11, true);
    auto toolButton = [&](const char* name, const QString& caption, const QString& hint, const QIcon& icon) {
        QToolButton* button = flatButton(ToolBar1, name, icon, hint);
        button->setText(caption);
        button->setFont(buttonFont);
        paintText(button, kNavy);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(65, 50);
        bar->addWidget(button);
        return button;
    };
    B_Sair = toolButton("B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), forms::exitIcon());
    B_Imprime = toolButton("B_Imprime", QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                           forms::printIcon());
    B_Exportar = toolButton("B_Exportar", QStringLiteral("E&xporta"), QStringLiteral("Exportar o relatório para um arquivo"),
                            forms::saveIcon());
    B_Exportar->setPopupMode(QToolButton::InstantPopup);

    ToolButton7 = new QWidget(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFixedWidth(8);
    bar->addWidget(ToolButton7);

    Panel4 = new QWidget(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedSize(543, 50);
    auto* groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 1);
    groups->setSpacing(2);
    createPageGroup();
    createZoomGroup();
    groups->addWidget(Panel2);
    groups->addWidget(Panel3);
    groups->addStretch(1);
    bar->addWidget(Panel4);
    B_Indice = toolButton("B_Indice", QStringLiteral("Í&ndice"), QStringLiteral("Mostrar ou ocultar os lotes e as páginas"),
                          style()->standardIcon(QStyle::SP_FileDialogListView));
    B_Indice->setCheckable(true);
    bar->addStretch(1);
}

void TF_Preview::createPageGroup()
{
    Panel2 = groupFrame(Panel4, "Panel2", QSize(155, 49));
    auto* column = new QVBoxLayout(Panel2);
    column->setContentsMargins(3, 2, 3, 2);
    column->setSpacing(1);
    Label2 = groupLabel(Panel2, "Label2", QStringLiteral("Paginação"));
    column->addWidget(Label2);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto pageButton = [&](const char* name, const QIcon& icon, const QString& hint) {
        QToolButton* button = flatButton(Panel2, name, icon, hint);
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(25, 25);
        return button;
    };
    SpeedButton3 = pageButton("SpeedButton3", printing::firstPageIcon(), QStringLiteral("Primeira página"));
    SpeedButton4 = pageButton("SpeedButton4", printing::priorPageIcon(), QStringLiteral("Página anterior"));
    NumEdit1 = new forms::TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedWidth(34);
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setFont(formFont(13, true));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setValue(1);
    printing::selectAllOnCtrlA(*NumEdit1);
    SpeedButton5 = pageButton("SpeedButton5", printing::nextPageIcon(), QStringLiteral("Próxima página"));
    SpeedButton6 = pageButton("SpeedButton6", printing::lastPageIcon(), QStringLiteral("Última página"));
    row->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                       static_cast<QWidget*>(SpeedButton6)})
        row->addWidget(w);
    row->addStretch(1);
    column->addLayout(row);
}

void TF_Preview::createZoomGroup()
{
    Panel3 = groupFrame(Panel4, "Panel3", QSize(138, 49));
    auto* column = new QVBoxLayout(Panel3);
    column->setContentsMargins(4, 2, 4, 4);
    column->setSpacing(1);
    Label3 = groupLabel(Panel3, "Label3", QStringLiteral("Zoom"));
    column->addWidget(Label3);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->addItems(printing::previewZoomItems());
    AdrockComboBox1->setMaxVisibleItems(AdrockComboBox1->count());
    column->addWidget(AdrockComboBox1);
}

void TF_Preview::createStatusLine()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* strip = new QHBoxLayout(Panel1);
    strip->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(formFont(11, true));
    paintText(L_Status, Qt::black);
    strip->addWidget(L_Status, 1);
}

QAction* TF_Preview::addMenuItem(const char* name, const QString& caption, const QKeySequence& shortcut,
                                 void (TF_Preview::*handler)())
{
    auto* item = new QAction(caption, this);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    // The shortcut acts anywhere in the window, the menu shown or not.
    item->setShortcutContext(Qt::WindowShortcut);
    addAction(item);
    PopupMenu1->addAction(item);
    connect(item, &QAction::triggered, this, ui::guard([this, handler] { (this->*handler)(); }));
    return item;
}

void TF_Preview::createExportMenu()
{
    MenuExportar = new QMenu(QStringLiteral("Exporta"), this);
    MenuExportar->setObjectName(QStringLiteral("MenuExportar"));
    const auto item = [&](const char* name, const QString& caption, void (TF_Preview::*handler)()) {
        QAction* action = MenuExportar->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, ui::guard([this, handler] { (this->*handler)(); }));
        return action;
    };
    ExportaPdf1 = item("ExportaPdf1", QStringLiteral("&PDF ..."), &TF_Preview::ExportaPdf1Click);
    ExportaPlanilha1 = item("ExportaPlanilha1", QStringLiteral("Pl&anilha Excel ..."), &TF_Preview::ExportaPlanilha1Click);
    B_Exportar->setMenu(MenuExportar);
}

void TF_Preview::createPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = addMenuItem("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                           &TF_Preview::Imprime1Click);
    PopupMenu1->addMenu(MenuExportar);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = addMenuItem("Irparapgina1", QStringLiteral("Ir para página ..."),
                               QKeySequence(Qt::CTRL | Qt::Key_G), &TF_Preview::Irparapgina1Click);
    Zoom1 = addMenuItem("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TF_Preview::Zoom1Click);
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    Sair1 = addMenuItem("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), &TF_Preview::Sair1Click);
    // Not in the designed menu: a window shortcut of its own.
    Localizar1 = new QAction(QStringLiteral("Localizar ..."), this);
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    Localizar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Localizar1);
    connect(Localizar1, &QAction::triggered, this, ui::guard([this] { Localizar1Click(); }));
}

void TF_Preview::connectHandlers()
{
    connect(NumEdit1, &forms::TNumEdit::entered, this, ui::guard([this] { NumEdit1Enter(); }));
    connect(NumEdit1, &forms::TNumEdit::exited, this, ui::guard([this] { NumEdit1Exit(); }));
    connect(NumEdit1, &forms::TNumEdit::keyDown, this,
            ui::guard([this](int key, Qt::KeyboardModifiers shift) { NumEdit1KeyDown(key, shift); }));
    connect(SpeedButton3, &QToolButton::clicked, this, ui::guard([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, ui::guard([this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, ui::guard([this] { SpeedButton5Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, ui::guard([this] { SpeedButton6Click(); }));
    // A choice of the user only; selecting an item in code applies nothing.
    connect(AdrockComboBox1, &QComboBox::activated, this, ui::guard([this] { AdrockComboBox1Change(); }));
    connect(ppViewer1, &report::Viewer::pageChanged, this, ui::guard([this] { ppViewer1PageChange(); }));
    connect(ppViewer1, &report::Viewer::statusTextChanged, this, ui::guard([this] { ppViewer1StatusChange(); }));
    connect(ppViewer1, &report::Viewer::generationFailed, this,
            [](std::exception_ptr error) { ui::reportException(error); });
    connect(B_Imprime, &QToolButton::clicked, this, ui::guard([this] { B_ImprimeClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guard([this] { B_SairClick(); }));
    connect(B_Indice, &QToolButton::clicked, this, ui::guard([this] { B_IndiceClick(); }));
    // Back to the page box, where the keys move through the report.
    connect(FindBar, &printing::PreviewFindBar::closed, this, [this] { NumEdit1->setFocus(Qt::OtherFocusReason); });
}

void TF_Preview::Execute(report::Report& Report)
{
    ppViewer1->setReport(&Report);
    ExportaPlanilha1->setEnabled(reportQuery() != nullptr);
    setWindowState(windowState() | Qt::WindowMaximized);
    showModal();
    // The pages belong to this showing; nothing may keep generating once the window is gone.
    ppViewer1->cancelGeneration();
    ppViewer1->setReport(nullptr);
}

void TF_Preview::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TF_Preview::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TF_Preview::FormShow()
{
    Executed = false;
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::NumEdit1Enter()
{
    if (Executed)
        return;
    ppViewer1->generate();
    Executed = true;
}

void TF_Preview::NumEdit1Exit() { ppViewer1->gotoPage(printing::previewPageNumber(NumEdit1->value())); }

void TF_Preview::NumEdit1KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    report::ScrollBarRef vertical = ppViewer1->verticalBar();
    report::ScrollBarRef horizontal = ppViewer1->horizontalBar();
    const auto bottom = [&] { return vertical.range() - ppViewer1->clientHeight(); };
    const bool ctrlAlone = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        if (vertical.position() == 0) {
            ppViewer1->priorPage();
            vertical.setPosition(bottom());
        } else {
            vertical.setPosition(vertical.position() - 10 * vertical.increment());
        }
        break;
    case Qt::Key_PageDown:
        if (vertical.position() == bottom()) {
            ppViewer1->nextPage();
            vertical.setPosition(0);
        } else {
            vertical.setPosition(vertical.position() + 10 * vertical.increment());
        }
        break;
    case Qt::Key_End:
        if (ctrlAlone)
            ppViewer1->lastPage();
        else
            vertical.setPosition(bottom());
        break;
    case Qt::Key_Home:
        if (ctrlAlone)
            ppViewer1->firstPage();
        else
            vertical.setPosition(0);
        break;
    case Qt::Key_Left:
        horizontal.setPosition(horizontal.position() - horizontal.increment());
        break;
    case Qt::Key_Up:
        vertical.setPosition(vertical.position() - vertical.increment());
        break;
    case Qt::Key_Right:
        horizontal.setPosition(horizontal.position() + horizontal.increment());
        break;
    case Qt::Key_Down:
        vertical.setPosition(vertical.position() + vertical.increment());
        break;
    default:
        break;
    }
}

void TF_Preview::SpeedButton3Click() { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click() { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click() { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click() { ppViewer1->lastPage(); }

void TF_Preview::AdrockComboBox1Change()
{
    if (const std::optional<report::Zoom> zoom = printing::previewZoomOf(AdrockComboBox1->currentText())) {
        if (zoom->setting == report::ZoomSetting::Percentage)
            ppViewer1->setZoomPercentage(zoom->percentage);
        else
            ppViewer1->setZoomSetting(zoom->setting);
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1PageChange() { NumEdit1->setValue(ppViewer1->absolutePageNo()); }

void TF_Preview::ppViewer1StatusChange() { L_Status->setText(ppViewer1->status()); }

void TF_Preview::B_ImprimeClick() { ppViewer1->print(); }

void TF_Preview::B_SairClick() { close(); }

void TF_Preview::Imprime1Click() { B_Imprime->click(); }

void TF_Preview::Irparapgina1Click() { NumEdit1->setFocus(Qt::ShortcutFocusReason); }

void TF_Preview::Zoom1Click() { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }

void TF_Preview::Sair1Click() { B_Sair->click(); }

void TF_Preview::Localizar1Click() { FindBar->open(); }

void TF_Preview::B_IndiceClick()
{
    PanelIndice->setVisible(!PanelIndice->isVisible());
    B_Indice->setChecked(PanelIndice->isVisible());
}

db::Query* TF_Preview::reportQuery() const
{
    report::Report* shown = ppViewer1->report();
    const auto* reader = shown ? dynamic_cast<const report::QueryReader*>(shown->pipeline()) : nullptr;
    return reader ? &reader->query() : nullptr;
}

std::optional<QString> TF_Preview::chooseExportFile(const QString& caption, const QString& filter,
                                                    const QString& extension)
{
    const report::Template& layout = ppViewer1->report()->layout();
    QString name = layout.title.isEmpty() ? layout.documentName : layout.title;
    // A title may hold what a file name cannot.
    static const QRegularExpression forbidden(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])"));
    name.replace(forbidden, QStringLiteral("_"));
    ui::FileDialogOptions options;
    options.caption = caption;
    options.fileName = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                           .filePath(name + QLatin1Char('.') + extension);
    options.filter = filter;
    options.defaultExtension = extension;
    options.confirmOverwrite = false;   // asked below, in the module's own words
    std::optional<QString> chosen = ui::messages().saveFile(options);
    if (chosen && !printing::mayReplace(*chosen))
        return std::nullopt;
    return chosen;
}

void TF_Preview::ExportaPdf1Click()
{
    if (!ppViewer1->report())
        return;
    const std::optional<QString> file =
        chooseExportFile(QStringLiteral("Exportar PDF"), QStringLiteral("Documentos PDF (*.pdf)"), QStringLiteral("pdf"));
    if (!file)
        return;
    {
        ui::WaitCursor hourglass;
        ppViewer1->writePdf(*file);
    }
    printing::tellExported();
}

void TF_Preview::ExportaPlanilha1Click()
{
    db::Query* query = reportQuery();
    if (!query)
        return;
    const std::optional<QString> file = chooseExportFile(QStringLiteral("Exportar planilha"),
                                                         QStringLiteral("Planilhas (*.xlsx)"), QStringLiteral("xlsx"));
    if (!file)
        return;
    // The viewer reads the same query: every page is made before the export walks it.
    ppViewer1->makeAllPages();
    TF_Print_Form5 worker;   // never shown: the module's export and its questions
    worker.exportar_excel2(*query, *file);
}
