#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "InconsistencyLayout.h"
#include "forms/ToolBarStrip.h"
#include "forms/ToolIcons.h"
#include "platform/db/FormatSettings.h"
#include "platform/report/NumberFormat.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QueryTableModel.h"
#include "session/U_ZEPRA.h"
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setSizeable(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    QAction* separator = ToolBar1->actions().constLast();
    ToolButton1 = ToolBar1->widgetForAction(forms::addToolDivider(ToolBar1, "ToolButton1", separator));
    B_Imprime = forms::addToolButton(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                                     QStringLiteral("Imprimir o relatório"), forms::printIcon(), separator);
    connect(B_Imprime, &QToolButton::clicked, this, ui::guard([this] { B_ImprimeClick(); }));

    buildGrid();
    Q_Inconsistencia.addLine(QStringLiteral("select i.*,"));
    Q_Inconsistencia.addLine(QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"));
    Q_Inconsistencia.addLine(QStringLiteral("  from zepra_fis.inconsistencia_contabilizacao i"));
    Q_Inconsistencia.addLine(QStringLiteral("order by i.data,"));
    Q_Inconsistencia.addLine(QStringLiteral("         i.especie"));
    Q_Inconsistencia.addLine(QStringLiteral(" "));

    Relatorio.layout() = errors::inconsistencyLayout();
    Relatorio.setPipeline(&Q_Relatorio);
    Relatorio.beforePrint = [this](report::Report&) { RelatorioBeforePrint(); };

    ReabreInconsistencias();
    FormCreate();
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid()
{
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // Not the toolkit's plain grid: Enter moves on to the next control here.
    ui::setEnterMovesFocus(cxGrid1);
    DS_Inconsistencia = new ui::QueryTableModel(Q_Inconsistencia, this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setColumns({{QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA")},
                                   {QStringLiteral("Data"), QStringLiteral("DATA")},
                                   {QStringLiteral("Chave"), QStringLiteral("CHAVE")},
                                   {QStringLiteral("Espécie"), QStringLiteral("ESPECIE")},
                                   {QStringLiteral("Documento"), QStringLiteral("DOCUMENTO")},
                                   {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")}});
    cxGrid1->setModel(DS_Inconsistencia);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->setWordWrap(false);
    cxGrid1->verticalHeader()->setVisible(false);
    cxGrid1->verticalHeader()->setDefaultSectionSize(cxGrid1->fontMetrics().height() + 6);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // "Descrição" keeps the grid's default width, as designed; the grid scrolls for the rest.
    cxGrid1->horizontalHeader()->setStretchLastSection(false);
    cxGrid1->setStyleSheet(QStringLiteral(
        "QTableView { gridline-color: #c5d3e8; alternate-background-color: #f2f6fc; }"
        "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f9fd, stop:1 #dbe5f3);"
        " border: none; border-right: 1px solid #b0c0da; border-bottom: 1px solid #b0c0da; padding: 3px; }"));

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    footer->setFixedHeight(cxGrid1->fontMetrics().height() + 8);
    footer->setAutoFillBackground(true);
    QPalette p = footer->palette();
    p.setColor(QPalette::Window, QColor(0xdb, 0xe5, 0xf3));
    footer->setPalette(p);
    footerTotal = new QLabel(footer);
    footerTotal->setObjectName(QStringLiteral("footerTotal"));
    footerTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    clientLayout()->addWidget(cxGrid1, 1);
    clientLayout()->addWidget(footer);
    connect(cxGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFooter(); });
    connect(cxGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFooter(); });
}

void TF_ProcessarContabilizacaoInconsistencia::ReabreInconsistencias()
{
    DS_Inconsistencia->change([this] {
        Q_Inconsistencia.close();
        Q_Inconsistencia.open();
        Q_Inconsistencia.fetchAll();   // the footer counts every row
    });
    const int widths[] = {76, 74, 69, 126, 146};
    for (int column = 0; column < 5; ++column)
        cxGrid1->setColumnWidth(column, widths[column]);
    qlonglong companies = 0;
    const int field = Q_Inconsistencia.fieldIndex(QStringLiteral("CODIGO_EMPRESA"));
    for (int row = 0; row < Q_Inconsistencia.fetchedCount(); ++row)
        companies += Q_Inconsistencia.value(row, field).isNull() ? 0 : 1;
    footerTotal->setText(report::formatNumber(companies, QStringLiteral("Total:,0"),
                                              report::FormatSettings::fromLocale()));
    placeFooter();
}

void TF_ProcessarContabilizacaoInconsistencia::placeFooter()
{
    const int left = cxGrid1->frameWidth() + cxGrid1->columnViewportPosition(0);
    footerTotal->setGeometry(left, 0, cxGrid1->columnWidth(0) - 4, footerTotal->parentWidget()->height());
}

void TF_ProcessarContabilizacaoInconsistencia::resizeEvent(QResizeEvent* event)
{
    TF_Single_Form5::resizeEvent(event);
    placeFooter();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString format = db::FormatSettings::shortDateFormat();
    const QDateTime first = DataServidor();
    const QDateTime second = DataServidor();
    sPeriodoContabil = first.date().toString(format) + QStringLiteral(" a ") + second.date().toString(format);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    Relatorio.setDeviceType(QStringLiteral("Printer"));
    Relatorio.setShowPrintDialog(true);
    Relatorio.setAllowPrintToFile(true);
    Relatorio.print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    if (auto* empresa = Relatorio.layout().find<report::Label>(errors::kEmpresaCaption))
        empresa->text = sEmpresaContabil;
    if (auto* periodo = Relatorio.layout().find<report::Label>(errors::kPeriodoCaption))
        periodo->text = sPeriodoContabil;
}
