#include "C_RelatorioExportar.h"
#include "C_Print_Form5.h"
#include "forms/ToolBarStrip.h"
#include "forms/ToolIcons.h"
#include "platform/ui/DialogTypes.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

TF_RelatorioExportar* F_RelatorioExportar = nullptr;
TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

QIcon folderIcon()
{
    return forms::drawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(150, 110, 20), 1.5));
        p.setBrush(QColor(240, 200, 80));
        p.drawRoundedRect(QRectF(3, 8, 12, 6), 1.5, 1.5);
        p.setBrush(QColor(250, 215, 100));
        p.drawRoundedRect(QRectF(3, 11, 26, 17), 2, 2);
    });
}

QLabel* rightAligned(QWidget* parent, const char* name, const QString& text, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(0, top, 60, 22);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setIcon(forms::saveIcon());
    forms::setToolVisible(ToolBar1, b_detalhe, false);
    forms::setToolVisible(ToolBar1, b_imprime, false);

    auto* fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("fields"));
    Label1 = rightAligned(fields, "Label1", QStringLiteral("Formato"), 12);
    cxComboFormaExportar = new QComboBox(fields);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(66, 12, 219, 22);
    Label11 = rightAligned(fields, "Label11", QStringLiteral("Caminho"), 44);
    caminho = new QLineEdit(fields);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(66, 44, 331, 22);
    b_arquivo = new QToolButton(fields);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setGeometry(399, 44, 20, 22);
    b_arquivo->setAutoRaise(true);
    b_arquivo->setIcon(folderIcon());
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    connect(b_arquivo, &QToolButton::clicked, this, ui::guard([this] { b_arquivoClick(); }));
    clientLayout()->addWidget(fields, 1);
    resize(489, 168);

    FormCreate();
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    TF_Print_Form5* worker = F_Print_Form5;
    F_Print_Form5 = nullptr;
    delete worker;
}

void TF_RelatorioExportar::FormCreate()
{
    F_Print_Form5 = new TF_Print_Form5();   // never shown: its exports and workbook do the work
}

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    ui::FileDialogOptions options;
    options.fileName = caminho->text();
    options.defaultExtension = QStringLiteral("xlsx");
    options.confirmOverwrite = false;
    if (const std::optional<QString> chosen = ui::messages().saveFile(options))
        caminho->setText(*chosen);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    if (caminho->text().isEmpty()) {
        ui::messages().message(ui::MessageType::Information,
                               QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (cxComboFormaExportar->currentIndex() == 0) {
        if (!Q_Registro)
            throw std::logic_error("the export dialog has no query");
        F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
    } else {
        if (!ppRelatorio)
            throw std::logic_error("the export dialog has no report");
        F_Print_Form5->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    }
}
