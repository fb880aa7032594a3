#include "U_RControleAmostra.h"
#include "forms/ModuleStyle.h"
#include "FilterChecks.h"
#include "session/U_Datamodule_Library.h"
#include "forms/DateEdit.h"
#include "forms/MiddleElidedLabel.h"
#include "forms/NumEdit.h"
#include "platform/db/FormatSettings.h"
#include "platform/ui/DialogTypes.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "printing/U_Preview.h"
#include "search/C_PesquisaGlobal5.h"
#include "session/U_ZEPRA.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

TF_RControleAmostra* F_RControleAmostra = nullptr;

namespace {

const QString kAllOrders = QStringLiteral("<Todas>");
const QString kAllProducts = QStringLiteral("<Todos>");

QIcon searchIcon()
{
    QPixmap pm(11, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.4));
    p.drawEllipse(QRectF(1, 1, 6, 6));
    p.drawLine(QPointF(6.5, 6.5), QPointF(10, 10.5));
    return QIcon(pm);
}

QLabel* caption(QWidget* parent, const QString& text, int top)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(0, top, 136, 16);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A description in its designed width; when it is cut there, the whole text shows as a tooltip.
void showDescription(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setToolTip(label->fontMetrics().horizontalAdvance(text) > label->width() ? text : QString());
}

// Cut in the middle when too wide: production orders differ at their end (the shift).
QLabel* descriptionLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                         bool elideMiddle = false)
{
    auto* l = elideMiddle ? new forms::MiddleElidedLabel(text, parent) : new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(left, top, 240, 16);
    forms::setNavyBold(l);
    return l;
}

QToolButton* searchButton(QWidget* parent, const char* name, int left, int top)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, top, 23, 23);
    b->setAutoRaise(true);
    b->setIcon(searchIcon());
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

forms::TNumEdit* orderEdit(QWidget* parent, const char* name, int left, int top)
{
    auto* e = new forms::TNumEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(left, top, 81, 21);
    e->setAlignment(Qt::AlignRight);
    e->setDecimals(0);
    e->setShowSeparator(true);
    e->setValue(0);
    return e;
}

forms::TDateEdit* dateEdit(QWidget* parent, const char* name, int left, int top)
{
    auto* e = new forms::TDateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(left, top, 105, 21);
    return e;
}

} // namespace

TF_RControleAmostra::TF_RControleAmostra(QWidget* parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_RControleAmostra"));
    setReportCaption(QStringLiteral("R212 - Controle de Amostras Produção"));
    setFixedSize(588, 283);
    Panel_ToolBar->setGeometry(0, 0, 588, 37);
    buildControls();

    // Both buttons run one handler, which tells them apart by the sender.
    bindImprime([this](QObject* sender) { B_VisualizaClick(sender); });
    report.beforePrint = [this](r212::R212Report&) { ppRelatorioBeforePrint(); };

    connect(edtOrdemProducao, &forms::TNumEdit::exited, this, ui::guard([this] { edtOrdemProducaoExit(); }));
    connect(edtOrdemVenda, &forms::TNumEdit::exited, this, ui::guard([this] { edtOrdemVendaExit(); }));
    connect(this, &ui::Form::controlExited, this, [this](QWidget* control) {
        // controlExited already runs guarded. A number field reports its own exit when it
        // loses the focus; from an inactive window (a report button clicked) the focus is
        // taken away without a focus change, and only the window's notice comes.
        if (control == edtProduto)
            edtProdutoExit();
        else if (control == edtOrdemProducao && !isActiveWindow())
            edtOrdemProducaoExit();
        else if (control == edtOrdemVenda && !isActiveWindow())
            edtOrdemVendaExit();
    });
    connect(btnOrdemProducao, &QToolButton::clicked, this, ui::guard([this] { btnOrdemProducaoClick(); }));
    connect(btnOrdemVenda, &QToolButton::clicked, this, ui::guard([this] { btnOrdemVendaClick(); }));
    connect(btnProduto, &QToolButton::clicked, this, ui::guard([this] { btnProdutoClick(); }));
    connect(cmbLinha, &QComboBox::activated, this, [this](int index) { lineChosen(index); });
    // The calendars name months and days in the session's language.
    if (DataModule_Library) {
        const auto calendars = [this](i18n::Language language) {
            for (forms::TDateEdit* e : {edtDataInicial, edtDataFinal})
                e->setLocale(i18n::localeOf(language));
        };
        connect(&DataModule_Library->siLangDispatcher_Main, &i18n::Dispatcher::languageChanged, this, calendars);
        calendars(DataModule_Library->siLangDispatcher_Main.language());
    }
}

TF_RControleAmostra::~TF_RControleAmostra()
{
    if (F_RControleAmostra == this)
        F_RControleAmostra = nullptr;
}

void TF_RControleAmostra::buildControls()
{
    caption(this, QStringLiteral("Linha Produção"), 89);
    cmbLinha = new QComboBox(this);
    cmbLinha->setObjectName(QStringLiteral("cmbLinha"));
    cmbLinha->setGeometry(143, 85, 353, 21);

    caption(this, QStringLiteral("Data Produção"), 113);
    edtDataInicial = dateEdit(this, "edtDataInicial", 143, 110);
    edtDataFinal = dateEdit(this, "edtDataFinal", 256, 110);

    caption(this, QStringLiteral("Ordem Produção"), 140);
    edtOrdemProducao = orderEdit(this, "edtOrdemProducao", 143, 136);
    btnOrdemProducao = searchButton(this, "btnOrdemProducao", 227, 135);
    txtOrdemProducao = descriptionLabel(this, "txtOrdemProducao", kAllOrders, 256, 140, true);

    caption(this, QStringLiteral("Ordem Venda"), 164);
    edtOrdemVenda = orderEdit(this, "edtOrdemVenda", 143, 161);
    btnOrdemVenda = searchButton(this, "btnOrdemVenda", 227, 159);
    txtOrdemVenda = descriptionLabel(this, "txtOrdemVenda", kAllOrders, 256, 164);

    caption(this, QStringLiteral("Produto"), 191);
    edtProduto = new QLineEdit(QStringLiteral("0"), this);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setGeometry(143, 187, 81, 21);
    btnProduto = searchButton(this, "btnProduto", 227, 186);
    txtProduto = descriptionLabel(this, "txtProduto", kAllProducts, 256, 191);

    caption(this, QStringLiteral("Amostras"), 216);
    rdbSorteadas = new QRadioButton(QStringLiteral("Sorteadas"), this);
    rdbSorteadas->setObjectName(QStringLiteral("rdbSorteadas"));
    rdbSorteadas->setGeometry(142, 215, 71, 17);
    rdbSorteadas->setChecked(true);
    rdbSorteadasSemColeta = new QRadioButton(QStringLiteral("Sorteadas sem Apontamento Coleta"), this);
    rdbSorteadasSemColeta->setObjectName(QStringLiteral("rdbSorteadasSemColeta"));
    rdbSorteadasSemColeta->setGeometry(233, 215, 197, 17);

    setTabOrder(cmbLinha, edtDataInicial);
    setTabOrder(edtDataInicial, edtDataFinal);
    setTabOrder(edtDataFinal, edtOrdemProducao);
    setTabOrder(edtOrdemProducao, edtOrdemVenda);
    setTabOrder(edtOrdemVenda, edtProduto);
    setTabOrder(edtProduto, rdbSorteadas);
    setTabOrder(rdbSorteadas, rdbSorteadasSemColeta);

    Q_Linha.setText(r212::productionLineStatement());
}

void TF_RControleAmostra::fillLineBox()
{
    cmbLinha->clear();
    Q_Linha.fetchAll();   // a plant has a handful of lines
    const int key = Q_Linha.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"));
    const int text = Q_Linha.fieldIndex(QStringLiteral("DESCRICAO"));
    for (int row = 0; row < Q_Linha.fetchedCount(); ++row)
        cmbLinha->addItem(Q_Linha.value(row, text).toString(), Q_Linha.value(row, key));
}

void TF_RControleAmostra::lineChosen(int index)
{
    // The box moves the list's current row, which is what every check and the report read.
    Q_Linha.moveTo(index);
}

double TF_RControleAmostra::linhaSelecionada() const
{
    if (!Q_Linha.isOpen() || Q_Linha.isEmpty())
        return 0;
    return Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
}

void TF_RControleAmostra::FormShow()
{
    TF_Print_Form5::FormShow();
    Q_Linha.close();
    Q_Linha.open();
    fillLineBox();
    const int company = EmpresaAtual().toInt();
    const int companyField = Q_Linha.fieldIndex(QStringLiteral("CODIGO_EMPRESA"));
    int row = 0;   // none of the company's lines: the first row
    for (int r = 0; r < Q_Linha.fetchedCount(); ++r)
        if (Q_Linha.value(r, companyField).toInt() == company) {
            row = r;
            break;
        }
    Q_Linha.moveTo(row);
    edtDataInicial->setDate(DataServidor().date());
    edtDataFinal->setDate(DataServidor().date());
    const int index = cmbLinha->findData(Q_Linha.isEmpty() ? QVariant() : QVariant(linhaSelecionada()));
    cmbLinha->setCurrentIndex(index);
}

void TF_RControleAmostra::edtOrdemProducaoExit()
{
    if (edtOrdemProducao->value() == 0) {
        showDescription(txtOrdemProducao, kAllOrders);
        return;
    }
    const QVariant found = r212::productionOrderDescription(edtOrdemProducao->value(), edtDataInicial->date(),
                                                            edtDataFinal->date(), linhaSelecionada());
    if (!found.isNull()) {
        showDescription(txtOrdemProducao, found.toString());
        return;
    }
    ui::messages().message(ui::MessageType::Error, r212::kProductionOrderNotFound);
    edtOrdemProducao->setFocus();
    edtOrdemProducao->setValue(0);
    showDescription(txtOrdemProducao, kAllOrders);
}

void TF_RControleAmostra::edtOrdemVendaExit()
{
    if (edtOrdemVenda->value() == 0) {
        showDescription(txtOrdemVenda, kAllOrders);
        return;
    }
    const QVariant found = r212::salesOrderDescription(edtOrdemVenda->value(), edtOrdemProducao->value(),
                                                       edtDataInicial->date(), edtDataFinal->date(), linhaSelecionada());
    if (!found.isNull()) {
        showDescription(txtOrdemVenda, found.toString());
        return;
    }
    ui::messages().message(ui::MessageType::Error, r212::kSalesOrderNotFound);
    edtOrdemVenda->setFocus();
    edtOrdemVenda->setValue(0);
    showDescription(txtOrdemVenda, kAllOrders);
}

void TF_RControleAmostra::edtProdutoExit()
{
    const QString code = edtProduto->text().trimmed();
    if (code.isEmpty() || code == QLatin1String("0")) {
        showDescription(txtProduto, kAllProducts);
        return;
    }
    const QVariant found = r212::productDescription(code);
    if (!found.isNull()) {
        showDescription(txtProduto, found.toString());
        return;
    }
    ui::messages().message(ui::MessageType::Error, r212::kProductNotFound);
    edtProduto->setText(QStringLiteral("0"));
    showDescription(txtProduto, kAllProducts);
}

void TF_RControleAmostra::btnOrdemProducaoClick()
{
    edtOrdemProducao->setFocus();
    const QString sql = QStringLiteral("select t.id_tabela_pcp \"Código\",\n"
                                       "       t.descricao \"Descrição\",\n"
                                       "       t.data_programacao \"Data Programação\"\n"
                                       "  from zepra_pcp.tabela_pcp t\n"
                                       " where t.data_programacao between %1 and %2\n"
                                       "   and t.id_linha_producao = %3\n"
                                       " order by \"Data Programação\" desc")
                            .arg(r212::quotedDate(edtDataInicial->date()), r212::quotedDate(edtDataFinal->date()), r212::wholeNumber(linhaSelecionada()));
    const QVariant result = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString());
    if (result.isNull())
        return;
    edtOrdemProducao->setValue(result.toDouble());
    edtOrdemProducaoExit();
}

void TF_RControleAmostra::btnOrdemVendaClick()
{
    edtProduto->setFocus();
    const QString order = r212::wholeNumber(edtOrdemProducao->value());
    const QString sql = QStringLiteral("select distinct ov.id_ordem_venda \"Código\",\n"
                                       "       ov.descricao \"Descrição\"\n"
                                       "  from zepra_ven.ordem_venda ov,\n"
                                       "       zepra_pcp.item_tabela_pcp it,\n"
                                       "       zepra_pcp.tabela_pcp t\n"
                                       " where it.id_ordem_venda = ov.id_ordem_venda\n"
                                       "   and it.id_tabela_pcp = t.id_tabela_pcp\n"
                                       "   and t.id_tabela_pcp = decode(%1, 0, t.id_tabela_pcp, %1)\n"
                                       "   and t.id_linha_producao = %2\n"
                                       "   and t.data_programacao between %3 and %4\n"
                                       " order by ov.descricao")
                            .arg(order, r212::wholeNumber(linhaSelecionada()), r212::quotedDate(edtDataInicial->date()),
                                 r212::quotedDate(edtDataFinal->date()));
    const QVariant result = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString());
    if (result.isNull())
        return;
    edtOrdemVenda->setText(result.toString());
    edtOrdemVendaExit();
}

void TF_RControleAmostra::btnProdutoClick()
{
    edtProduto->setFocus();
    const QString sql = QStringLiteral("/*PRG #8386*/ select p.codigo_produto \"Código\",\n"
                                       "       p.descricao \"Descrição\"\n"
                                       "  from zepra_ven.produto p\n"
                                       " where utiliza_pre_pesagem = 1\n"
                                       " order by descricao");
    const QVariant result = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QStringLiteral("Descrição"));
    if (result.isNull())
        return;
    edtProduto->setText(result.toString());
    edtProdutoExit();
}

bool TF_RControleAmostra::previewKeyPress(QWidget* target, QKeyEvent* event)
{
    // F3 with any modifier searches for the field; the key still reaches it.
    if (event->key() != Qt::Key_F3)
        return TF_Print_Form5::previewKeyPress(target, event);
    if (target == edtOrdemProducao)
        btnOrdemProducaoClick();
    else if (target == edtOrdemVenda)
        btnOrdemVendaClick();
    else if (target == edtProduto)
        btnProdutoClick();
    return false;
}

void TF_RControleAmostra::B_VisualizaClick(QObject* sender)
{
    TF_Print_Form5::B_VisualizaClick(sender);
    // A date typed wrong is mended where it was typed; the report never runs on another date.
    // Left just now in an active window, the field has already refused and kept the focus.
    for (forms::TDateEdit* e : {edtDataInicial, edtDataFinal})
        if (!e->holdsRealDate()) {
            if (!e->hasFocus())
                e->confirmDate();
            return;
        }
    r212::ReportParameters values;
    values.idOrdemVenda = edtOrdemVenda->value();
    values.idTabelaPcp = edtOrdemProducao->value();
    values.dataInicial = edtDataInicial->date();
    values.dataFinal = edtDataFinal->date();
    values.codigoProduto = edtProduto->text().trimmed().isEmpty() ? QStringLiteral("0") : edtProduto->text();
    values.idLinhaProducao = linhaSelecionada();
    values.semApontamentoColeta = rdbSorteadasSemColeta->isChecked();
    report.open(values);
    report.tickSampleBoxes(rdbSorteadas->isChecked(), rdbSorteadasSemColeta->isChecked());

    report::Report& ppRelatorio = report.ppRelatorio;
    if (sender == B_Imprime) {
        ppRelatorio.setAllowPrintToFile(true);
        ppRelatorio.setDeviceType(QStringLiteral("printer"));
        ppRelatorio.setSummary(nullptr);
        ppRelatorio.print();
        return;   // the query stays open until the next run
    }
    ppRelatorio.setDeviceType(QStringLiteral("Screen"));
    // Made with the pages; the preview shows it in its side panel, on request.
    ppRelatorio.setSummary(&report.summary);
    auto* preview = new TF_Preview();
    struct Done {
        TF_RControleAmostra* form;
        TF_Preview* preview;
        db::Query& query;
        ~Done()
        {
            preview->release();
            query.close();
            form->giveFocusBack();
        }
    } done{this, preview, report.Q_Relatorio};
    preview->Execute(ppRelatorio);
}

void TF_RControleAmostra::ppRelatorioBeforePrint()
{
    report::Element& image = report.ppImage1();
    if (!image.visible || image.tag != 0)
        return;
    image.tag = 1;   // fetched at most once in the form's life, whatever happens next
    try {
        report.setLogo(LogotipoEmpresa());
    } catch (...) {
        // A missing logo leaves the picture empty.
    }
}
