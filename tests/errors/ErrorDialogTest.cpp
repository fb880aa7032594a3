// The error dialog as the application's exception handler, over the test plant's database:
// the database's wording with the technical message kept for support, and the on-line
// accounting's errors listed in the review form instead of a message.
#include "ErrorsTestSupport.h"
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultExplanation.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorText.h"
#include "server/Schema.h"
#include "support/SuiteDatabase.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "platform/ui/QueryTableModel.h"
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using errorstest::ErrorsFixture;
using errorstest::whenModal;

namespace {

std::exception_ptr dbError(const QString& message)
{
    return std::make_exception_ptr(db::DbError(message));
}

// Translates `error` with an inconsistency pending, closing the review form should it show;
// the failure met on the way must reach the caller and start with `code`, the error dialog
// left hidden. Whether the review form showed.
bool translateFailing(const QString& error, const QString& code)
{
    TF_Erro dialog;
    bool seen = false;
    try {
        seen = whenModal(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [](QWidget* w) { w->close(); },
                         [&] { dialog.Translate(dbError(error)); });
        ADD_FAILURE() << "the failure must reach the application object";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(code)) << e.message().toStdString();
    }
    EXPECT_FALSE(dialog.isVisible());
    return seen;
}

// The menu names the close item's key as designed, "Enter"; both Enter keys close.
TEST_F(ErrorsFixture, TheCloseItemIsNamedEnterAndBothEnterKeysClose)
{
    module();
    TF_Erro dialog;
    EXPECT_EQ(dialog.Fechar1->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Enter"));
    for (Qt::Key key : {Qt::Key_Enter, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Enter ? "keypad Enter" : "Return");
        ASSERT_TRUE(whenModal(QStringLiteral("F_Erro"), [&](QWidget*) { QTest::keyClick(dialog.Memo1, key); },
                              [&] { dialog.Translate(dbError(QStringLiteral("ORA-01722: invalid number"))); }));
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(ErrorsFixture, TheUserReadsTheDatabasesWordingAndCopiesBothMessages)
{
    module();
    TF_Erro dialog;
    const QString raw = QStringLiteral("ORA-00001: unique constraint (ZEPRA_PCP.PK_LOTE) violated\n"
                                       "ORA-06512: at \"ZEPRA_PCP.PKG_LOTE\", line 40\nORA-06512: at line 1");
    QString shown, copied;
    const bool seen = whenModal(QStringLiteral("F_Erro"), [&](QWidget* w) {
        errorstest::keepShot(w, QStringLiteral("error-dialog"));
        shown = dialog.Memo1->toPlainText();
        dialog.Copiarinformaestcnicas1->trigger();
        copied = QGuiApplication::clipboard()->text();
        QTest::keyClick(dialog.Memo1, Qt::Key_Return);   // Enter closes, wherever the focus is
    }, [&] { dialog.Translate(dbError(raw)); });
    ASSERT_TRUE(seen);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(shown, QStringLiteral("Registro já cadastrado no sistema.\nVerifique os dados informados."));
    EXPECT_EQ(copied, QStringLiteral("****** Mensagem Exibida ******\r\n"
                                     "Registro já cadastrado no sistema.\r\nVerifique os dados informados.\r\n\r\n"
                                     "\r\n"
                                     "****** Mensagem Técnica ******\r\n"
                                     "ORA-00001: unique constraint (ZEPRA_PCP.PK_LOTE) violated\r\n"
                                     "ORA-06512: at \"ZEPRA_PCP.PKG_LOTE\", line 40\r\nORA-06512: at line 1\r\n"));

    // A second error overwrites the first, on screen and in the copy; OK closes.
    ASSERT_TRUE(whenModal(QStringLiteral("F_Erro"), [&](QWidget* w) {
        errorstest::keepShot(w, QStringLiteral("error-dialog-damaged-file"));
        shown = dialog.Memo1->toPlainText();
        dialog.Copiarinformaestcnicas1->trigger();
        copied = QGuiApplication::clipboard()->text();
        dialog.SpeedButton1->click();
    }, [&] { dialog.Translate(dbError(QStringLiteral("ORA-01722: invalid number"))); }));
    EXPECT_EQ(shown, QStringLiteral("Número inválido."));
    EXPECT_EQ(copied, QStringLiteral("****** Mensagem Exibida ******\r\nNúmero inválido.\r\n\r\n\r\n"
                                     "****** Mensagem Técnica ******\r\nORA-01722: invalid number\r\n"));
    EXPECT_EQ(dialog.modalResult(), ui::ModalResult::Ok);
}

TEST_F(ErrorsFixture, AFailedMessageLookUpShowsTheTechnicalMessageAndNothingEscapes)
{
    module();
    failMessageLookUp(QStringLiteral("ORA-03113: end-of-file on communication channel"));
    TF_Erro dialog;
    QString shown;
    bool seen = false;
    EXPECT_NO_THROW(seen = whenModal(QStringLiteral("F_Erro"), [&](QWidget*) {
        shown = dialog.Memo1->toPlainText();
        dialog.SpeedButton1->click();
    }, [&] { dialog.Translate(dbError(QStringLiteral("ORA-20005: Lote 12 encerrado"))); }));
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown, QStringLiteral("ORA-20005: Lote 12 encerrado"));
    EXPECT_TRUE(dialog.mensagemTecnica().startsWith(QStringLiteral("ORA-20005: Lote 12 encerrado\r\n")));
    EXPECT_TRUE(dialog.mensagemTecnica().contains(QStringLiteral("ORA-03113")));
}

TEST_F(ErrorsFixture, ANullUserMessageShowsAnEmptyDialogThatEscDoesNotClose)
{
    nullMessages();
    module();
    TF_Erro dialog;
    QString shown = QStringLiteral("not read");
    bool openAfterEsc = false;
    const bool seen = whenModal(QStringLiteral("F_Erro"), [&](QWidget*) {
        shown = dialog.Memo1->toPlainText();
        for (QWidget* target : {static_cast<QWidget*>(dialog.Memo1), static_cast<QWidget*>(&dialog)})
            QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();
        openAfterEsc = dialog.isVisible();
        QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
    }, [&] { dialog.Translate(dbError(QStringLiteral("ORA-20999: sem tradução"))); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown, QString());
    EXPECT_TRUE(openAfterEsc);   // only OK and Enter close it
    EXPECT_EQ(dialog.mensagemTecnica(), QStringLiteral("ORA-20999: sem tradução"));
    EXPECT_EQ(dialog.modalResult(), ui::ModalResult::Ok);
}

TEST_F(ErrorsFixture, AFailedRecordingLeavesBeforeTheReviewAndTheClearing)
{
    failRecording(QStringLiteral("ORA-04068: existing state of packages has been discarded"));
    module();
    recordInconsistency(1, QStringLiteral("Sem conta"));
    EXPECT_FALSE(translateFailing(QStringLiteral("ORA-20100: CTB_ONLINE"), QStringLiteral("ORA-04068")));
    // A review form made and released would still wait for its deletion among the windows.
    int reviews = 0;
    for (QWidget* w : QApplication::allWidgets())
        reviews += qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w) != nullptr;
    EXPECT_EQ(reviews, 0);
    EXPECT_EQ(calls, QStringList{"GRAVA_INCONSISTENCIA"});   // no clearing
    EXPECT_EQ(count(QStringLiteral("zepra_fis.inconsistencia_contabilizacao")), 0);   // nothing was recorded
}

TEST_F(ErrorsFixture, AccountingErrorsListTheRecordedInconsistenciesInsteadOfAMessage)
{
    module();
    struct Case {
        const char* name;
        QString message;
        int recorded;        // inconsistencies the accounting left pending
        bool accounting;     // the accounting branch, not the message
    } cases[] = {
        {"after a server error number", QStringLiteral("ORA-20100: CTB_ONLINE - lançamento sem conta"), 2, true},
        {"nothing recorded", QStringLiteral("CTB_ONLINE"), 0, true},
        {"lower case is an ordinary error", QStringLiteral("ORA-20100: ctb_online falhou"), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        for (int i = 0; i < c.recorded; ++i)
            recordInconsistency(i + 1, QStringLiteral("Lançamento %1 sem conta contábil").arg(i + 1));
        TF_Erro dialog;
        int rows = -1;
        QString footer, dialogShown;
        const QString expected = c.accounting ? QStringLiteral("F_ProcessarContabilizacaoInconsistencia")
                                              : QStringLiteral("F_Erro");
        const bool seen = whenModal(expected, [&](QWidget* w) {
            if (auto* review = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w)) {
                errorstest::keepShot(w, QStringLiteral("accounting-review"));
                rows = review->DS_Inconsistencia->rowCount();
                footer = review->footerTotal->text();
            }
            dialogShown = w->objectName();
            w->close();
        }, [&] { dialog.Translate(dbError(c.message)); });
        EXPECT_EQ(seen, c.recorded > 0 || !c.accounting);
        if (c.accounting) {
            EXPECT_EQ(calls, (QStringList{"GRAVA_INCONSISTENCIA", "ZERA_INCONSISTENCIA"}));
            EXPECT_EQ(rows, c.recorded > 0 ? c.recorded : -1);
            if (c.recorded > 0) {
                EXPECT_EQ(footer, QStringLiteral("Total:%1").arg(c.recorded));
            }
            EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
        } else {
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_EQ(dialogShown, QStringLiteral("F_Erro"));
            resetPending();
        }
        EXPECT_EQ(count(QStringLiteral("zepra_fis.inconsistencia_contabilizacao")), 0);
    }
}

TEST_F(ErrorsFixture, TheReviewIsClearedEvenWhenItCannotBeCreated)
{
    failCurrentCompany(QStringLiteral("ORA-03114: not connected to ORACLE"));   // before the session binds it
    module();
    recordInconsistency(1, QStringLiteral("Sem conta"));
    EXPECT_FALSE(translateFailing(QStringLiteral("CTB_ONLINE"), QStringLiteral("ORA-03114")));
    EXPECT_EQ(calls, (QStringList{"GRAVA_INCONSISTENCIA", "ZERA_INCONSISTENCIA"}));
    EXPECT_EQ(count(QStringLiteral("zepra_fis.inconsistencia_contabilizacao")), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

} // namespace

// A database file damaged while the window is open: the engine answers ORA-01122, and the
// dialog says in Portuguese what happened, with the code, in the same words as zepra-report,
// without asking the damaged database for its wording; support still copies the engine's text.
TEST_F(ErrorsFixture, ADatabaseFileDamagedWhileInUseIsExplainedWithItsCode)
{
    module();
    const auto& suite = testsupport::SuiteDatabase::instance();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const QString& schema : server::suiteSchemas()) {
        const QString name = schema + QStringLiteral(".db");
        ASSERT_TRUE(QFile::copy(QDir(suite.folder()).filePath(name), work.filePath(name)));
    }
    db::Database plant(QStringLiteral("Planta_Danificada"));
    plant.setParams({QStringLiteral("SERVER NAME=") + work.path(), QStringLiteral("USER NAME=") + suite.settings().userName,
                     QStringLiteral("PASSWORD=") + suite.settings().password});
    plant.open();
    db::Query query(QStringLiteral("Planta_Danificada"));
    query.setText(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + suite.settings().rolePassword);
    query.execute();
    query.setText(QStringLiteral("select count(*) from zepra_pcp.pre_etiqueta"));
    query.open();   // the window has read it once
    query.close();

    QFile file(work.filePath(QStringLiteral("zepra_pcp.db")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(0) && file.write(QByteArray(4096, 'Z')) == 4096);
    file.close();
    std::exception_ptr error;
    try {
        query.open();
    } catch (...) {
        error = std::current_exception();
    }
    ASSERT_TRUE(error) << "the damaged file was read without an error";
    const QString technical = ui::errorText(error);
    ASSERT_TRUE(technical.startsWith(QStringLiteral("ORA-01122: "))) << technical.toStdString();

    TF_Erro dialog;
    QString shown;
    ASSERT_TRUE(whenModal(QStringLiteral("F_Erro"), [&](QWidget* w) {
        errorstest::keepShot(w, QStringLiteral("error-dialog-damaged-file"));
        shown = dialog.Memo1->toPlainText();
        QTest::keyClick(dialog.Memo1, Qt::Key_Return);
    }, [&] { dialog.Translate(error); }));
    EXPECT_EQ(shown, db::faultExplanation(technical));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("O banco de dados está danificado: "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("(ORA-01122)"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("failed verification"))) << shown.toStdString();
    EXPECT_EQ(dialog.mensagemTecnica(), technical);
    plant.close();
}

// The explanations by code: a file named by the engine is named to the user; a read-only
// folder is told apart from a read-only file; an error of another kind keeps its own wording.
TEST(FaultExplanation, EachFileFaultIsExplainedWithItsCode)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString file = work.filePath(QStringLiteral("zepra_pcp.db"));
    struct Case {
        QString technical;
        QString expected;   // the start of the explanation; empty: none
    } cases[] = {
        {QStringLiteral("ORA-01122: database file 3 failed verification check (ORA-01110: data file 3: '%1'; "
                        "ORA-01210: data file header is media corrupt)").arg(file),
         QStringLiteral("O banco de dados está danificado: o arquivo \"%1\" não passou na verificação.").arg(file)},
        {QStringLiteral("ORA-01122: database file failed verification check"),
         QStringLiteral("O banco de dados está danificado: um dos arquivos do banco de dados não passou")},
        {QStringLiteral("ORA-00372: file 3 cannot be modified at this time (ORA-01110: data file 3: '%1')").arg(file),
         QStringLiteral("O arquivo do banco de dados \"%1\" é somente leitura").arg(file)},
        {QStringLiteral("ORA-00372: file 1 cannot be modified at this time (ORA-01110: data file 1: '/mnt/leitura/zepra.db')"),
         QStringLiteral("A pasta do banco de dados \"/mnt/leitura\" é somente leitura")},
        {QStringLiteral("ORA-01157: cannot identify/lock data file 3 - see DBWR trace file (ORA-01110: data file 3: '%1')")
             .arg(file),
         QStringLiteral("Falta o arquivo \"%1\": foi apagado ou movido.").arg(file)},
        {QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"),
         QStringLiteral("O banco de dados está ocupado por outro programa.")},
        {QStringLiteral("ORA-01114: IO error writing block to file (disk full)"), QStringLiteral("Erro do disco ao gravar")},
        {QStringLiteral("ORA-00001: unique constraint (ZEPRA_PCP.PK_LOTE) violated"), QString()},
        {QStringLiteral("database file failed verification check"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technical.toStdString());
        const QString explained = db::faultExplanation(
            c.technical, [](const QString& folder) { return folder != QLatin1String("/mnt/leitura"); });
        if (c.expected.isEmpty()) {
            EXPECT_EQ(explained, QString());
            continue;
        }
        EXPECT_TRUE(explained.startsWith(c.expected)) << explained.toStdString();
        static const QRegularExpression code(QStringLiteral("ORA-\\d{5}"));
        EXPECT_TRUE(explained.endsWith(QStringLiteral("(%1)").arg(code.match(c.technical).captured())))
            << explained.toStdString();
    }
}
