#include "U_Erro.h"
#include "forms/ModuleStyle.h"
#include "ErrorPictures.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/FaultExplanation.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModuleApplication.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

TF_Erro* F_Erro = nullptr;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QStringList textLines(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

// A statement of the accounting package, run on its own temporary query.
void runAccountingBlock(const QString& block)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.clear();
    query.addLine(block);
    query.execute();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(errors::errorBackground());
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(errors::errorIcon());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFont(forms::moduleFont());
    QPalette navy = Memo1->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    navy.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(navy);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setText(QStringLiteral("&OK"));
    forms::setNavyBold(SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guard([this] { SpeedButton1Click(); }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, ui::guard([this] { Copiarinformaestcnicas1Click(); }));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // The menu names the first shortcut: "Enter", as designed; Return is the same key to the user.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1);   // Enter closes the dialog wherever the focus is
    connect(Fechar1, &QAction::triggered, this, ui::guard([this] { SpeedButton1Click(); }));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

void TF_Erro::Translate(const std::exception_ptr& error)
{
    if (!error)
        return;
    const QString message = ui::errorText(error);
    if (message.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive))
        processAccountingError();
    else
        showUserMessage(message);
}

void TF_Erro::processAccountingError()
{
    runAccountingBlock(QStringLiteral("BEGIN") + QStringLiteral("  ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
                       + QStringLiteral("END;"));
    std::exception_ptr failure;
    try {
        F_ProcessarContabilizacaoInconsistencia = new TF_ProcessarContabilizacaoInconsistencia();
        if (ui::ModuleApplication* application = ui::ModuleApplication::instance())
            application->own(F_ProcessarContabilizacaoInconsistencia);
        F_ProcessarContabilizacaoInconsistencia->ReabreInconsistencias();
        if (!F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia.isEmpty())
            F_ProcessarContabilizacaoInconsistencia->showModal();
    } catch (...) {
        failure = std::current_exception();
    }
    // The review goes, and the recorded inconsistencies with it, whatever happened above.
    if (TF_ProcessarContabilizacaoInconsistencia* review = F_ProcessarContabilizacaoInconsistencia) {
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        review->release();
    }
    runAccountingBlock(QStringLiteral("BEGIN") + QStringLiteral("  ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
                       + QStringLiteral("  DELETE ZEPRA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::showUserMessage(const QString& technical)
{
    sMensagemTecnica = technical;
    // A fault of the database's files: the catalogue would answer the bare English text, if
    // the damaged database answers at all. The same words as the programs', with the code.
    if (const QString explained = db::faultExplanation(technical); !explained.isEmpty()) {
        setMemoText(explained);
        showModal();
        return;
    }
    try {
        db::Query query(QStringLiteral("Data_Base"));
        query.setText(QStringLiteral("select zepra.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        query.setString(QStringLiteral("1"), technical);
        query.open();
        setMemoText(query.fieldByName(QStringLiteral("mensagem")).asString());
    } catch (...) {
        // Without the database's wording the user still reads what happened, and support
        // gets why the wording is missing.
        setMemoText(technical);
        sMensagemTecnica = technical + kCrLf + QStringLiteral("(mensagem do erro indisponível: ")
                         + ui::errorText(std::current_exception()) + QLatin1Char(')');
    }
    showModal();
}

void TF_Erro::setMemoText(const QString& text)
{
    Memo1->setPlainText(textLines(text).join(QLatin1Char('\n')));
}

void TF_Erro::SpeedButton1Click() { setModalResult(ui::ModalResult::Ok); }

QString TF_Erro::technicalReport() const
{
    QString shown;
    if (!Memo1->toPlainText().isEmpty())
        for (const QString& line : Memo1->toPlainText().split(QLatin1Char('\n')))
            shown += line + kCrLf;
    const QStringList items = {QStringLiteral("****** Mensagem Exibida ******"), shown, QString(),
                               QStringLiteral("****** Mensagem Técnica ******"),
                               textLines(sMensagemTecnica).join(kCrLf)};
    QString report;
    for (const QString& item : items)
        report += item + kCrLf;
    return report;
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(technicalReport());
}
