// The error dialog as the application's exception handler, over the test plant's database:
// the database's wording with the technical message kept for support, and the on-line
// accounting's errors listed in the review form instead of a message.
#include "ErrorsTestSupport.h"
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DbError.h"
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
    ASSERT_TRUE(whenModal(QStringLiteral("F_Erro"), [&](QWidget*) {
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
