// The module as the suite's host uses it: loaded with dlopen, its exports called by name.
// Every test runs in a process of its own (ctest), so each loads the library afresh.
#include "host/HostSession.h"
#include "platform/db/DbError.h"
#include "server/Schema.h"
#include "host/ModuleLibrary.h"
#include "host/WindowWatch.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/StandardDialogTexts.h"
#include "support/SuiteDatabase.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include "support/TestPaths.h"

namespace {

const QString reportTitle = QStringLiteral("R212 - Controle de Amostras Produção");
const QString clockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

QWidget* reportWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == reportTitle)
            return w;
    return nullptr;
}

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = &testsupport::SuiteDatabase::instance();
        suite->exportToEnvironment();
        qputenv("R212_PROGRAM_DIR", programDir.path().toUtf8());
        auto& model = db::sqlite::ServerModel::instance();
        savedRole = model.setRole;
        model.setRole = [this](db::sqlite::ServerSession& s, const QString& role, const QString& pw) {
            ++roleCalls;
            savedRole(s, role, pw);
        };
        model.clock = [this] { return QDateTime::currentDateTime().addSecs(clockSkew); };
        host = std::make_unique<host::HostSession>(suite->settings(), host::HostSession::Options{1, 1});
        roleCalls = 0;
    }

    void TearDown() override
    {
        module.reset();
        host.reset();
        auto& model = db::sqlite::ServerModel::instance();
        model.setRole = savedRole;
        model.clock = nullptr;
    }

    void load() { module = std::make_unique<host::ModuleLibrary>(testsupport::builtFile(QStringLiteral(R212_MODULE_FILE))); }

    void sync(const QStringList& rows)
    {
        host->writeSessionRows(rows);
        module->DBSync(host->handle());
    }

    // Shows the report; a modal window is closed as soon as it is up. Returns the window's
    // title seen while it was modal, or empty.
    QString showAndClose(uint8_t modal)
    {
        QString seen;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen = w->windowTitle();
                w->close();
            }
        });
        closer.start();
        module->Ex_F_RControleAmostra(modal);
        return seen;
    }

    // The caption of the clock warning, which follows the interface language.
    QString warningCaption()
    {
        clockSkew = 4 * 3600;
        ui::DialogScript script([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
        script.answer(ui::Answer::button(ui::Button::Ok));
        showAndClose(1);
        clockSkew = 0;
        return script.shown().empty() ? QString() : script.shown().front().caption;
    }

    const testsupport::SuiteDatabase* suite = nullptr;
    QTemporaryDir programDir;
    std::unique_ptr<host::HostSession> host;
    std::unique_ptr<host::ModuleLibrary> module;
    decltype(db::sqlite::ServerModel::setRole) savedRole;
    int roleCalls = 0;
    qint64 clockSkew = 0;
};

} // namespace

TEST(ModuleExportsTest, OnlyTheThreeEntryPointsAreExported)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), testsupport::builtFile(QStringLiteral(R212_MODULE_FILE))});
    ASSERT_TRUE(nm.waitForFinished(30000));
    std::set<QString> names;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names.insert(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).last());
    EXPECT_EQ(names, (std::set<QString>{QStringLiteral("DBSync"), QStringLiteral("Ex_F_RControleAmostra"),
                                        QStringLiteral("LibExit")}));
}

TEST_F(ModuleTest, LanguageComesFromTheSessionRowsAndFallsBackToPortuguese)
{
    load();
    const QString portuguese = ui::standardCaption(ui::MessageType::Warning, i18n::Portuguese);
    const QString spanish = ui::standardCaption(ui::MessageType::Warning, i18n::Spanish);
    ASSERT_NE(portuguese, spanish);
    struct Case {
        QStringList rows;
        QString caption;
    };
    const Case cases[] = {
        {{QStringLiteral("LANGUAGE=2")}, spanish},
        {{}, portuguese},                                   // no rows at all
        {{QStringLiteral("LANGUAGE=2x")}, portuguese},
        {{QStringLiteral("LANGUAGE=")}, portuguese},
        {{QStringLiteral("USER NAME=x"), QStringLiteral("LANGUAGE=2")}, spanish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.join(QLatin1Char(',')).toStdString());
        sync(c.rows);
        EXPECT_EQ(warningCaption(), c.caption);
    }
    // A second DBSync without new rows: the parameters are gone, the language is back to 1.
    sync({QStringLiteral("LANGUAGE=2")});
    module->DBSync(host->handle());
    EXPECT_EQ(warningCaption(), portuguese);
    module->LibExit();
}

TEST_F(ModuleTest, DBSyncTakesAndDeletesTheSessionRowsAndKeepsTheHostConnection)
{
    load();
    sync(host->moduleParams());
    db::Query q(QStringLiteral("Host_Database"));
    q.setText(QStringLiteral("select count(*) n from zepra.zepra_session where name like '*BDE*%'"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0);
    EXPECT_EQ(roleCalls, 0);   // adoption runs no log-in statement
    showAndClose(1);
    EXPECT_EQ(roleCalls, 0);
    module->LibExit();
    EXPECT_TRUE(db::Session::defaultSession().isOpen(host->handle()));
}

TEST_F(ModuleTest, AnyNonZeroModalByteShowsTheWindowModallyAndFreesIt)
{
    load();
    sync(host->moduleParams());
    for (uint8_t modal : {uint8_t(1), uint8_t(255)}) {
        EXPECT_EQ(showAndClose(modal), reportTitle) << int(modal);
        EXPECT_EQ(reportWindow(), nullptr);
    }
    module->LibExit();
}

TEST_F(ModuleTest, ModelessWindowStaysWithoutAnyClockCheck)
{
    load();
    sync(host->moduleParams());
    clockSkew = 10 * 3600;
    ui::DialogScript script([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
    EXPECT_EQ(showAndClose(0), QString());
    QWidget* w = reportWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(script.shown().empty());
    module->LibExit();
}

TEST_F(ModuleTest, ALanguageChangeRetitlesTheButtonsOfAnOpenWindowButNotItsOwnCaption)
{
    load();
    sync({QStringLiteral("LANGUAGE=1")});
    showAndClose(0);
    QWidget* w = reportWindow();
    ASSERT_NE(w, nullptr);
    auto* exit = w->findChild<QToolButton*>(QStringLiteral("B_Sair"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("&Sair"));
    struct Language {
        QString row, exitText, undoText, january;   // the base form's button; Qt's field menu; the calendar
    } languages[] = {{QStringLiteral("LANGUAGE=3"), QStringLiteral("E&xit"), QStringLiteral("&Undo"), QStringLiteral("January")},
                     {QStringLiteral("LANGUAGE=2"), QStringLiteral("&Salir"), QStringLiteral("&Deshacer"), QStringLiteral("enero")},
                     {QStringLiteral("LANGUAGE=1"), QStringLiteral("&Sair"), QStringLiteral("&Desfazer"), QStringLiteral("janeiro")}};
    auto* from = w->findChild<QLineEdit*>(QStringLiteral("edtDataInicial"));
    ASSERT_NE(from, nullptr);
    for (const Language& l : languages) {
        SCOPED_TRACE(l.row.toStdString());
        sync({l.row});
        EXPECT_EQ(w->windowTitle(), reportTitle);
        EXPECT_EQ(exit->text(), l.exitText);
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), l.undoText);
        EXPECT_EQ(from->locale().monthName(1, QLocale::LongFormat), l.january);
        EXPECT_EQ(from->property("date").toDate().toString(QStringLiteral("dd/MM/yyyy")), from->text());   // digits stay as they were
    }
    module->LibExit();
}

TEST_F(ModuleTest, AModelessWindowOutlivesItsPreviewAndTheHostEndsWhenItIsClosed)
{
    QApplication::setQuitOnLastWindowClosed(false);   // as zepra-host runs
    int ended = 0;
    host::WindowWatch watch([&] { ++ended; });
    load();
    sync(host->moduleParams());
    showAndClose(0);
    QWidget* w = reportWindow();
    ASSERT_NE(w, nullptr);
    auto* visualiza = w->findChild<QToolButton*>(QStringLiteral("B_Visualiza"));
    ASSERT_NE(visualiza, nullptr);

    // Visualiza, then the preview closed by Esc: the report window stays, the host goes on.
    bool previewed = false;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QStringLiteral("F_Preview") && modal->isActiveWindow()) {
            previewed = true;
            closer.stop();
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });
    closer.start();
    QTest::mouseClick(visualiza, Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ended, 0);

    // Sair: no window is left to see, and the host is told to end.
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("B_Sair")), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ended, 1);
    module->LibExit();
    QApplication::setQuitOnLastWindowClosed(true);
}

TEST_F(ModuleTest, ModalCallRefusesWhenTheClocksDifferByMoreThanThreeHours)
{
    load();
    sync(host->moduleParams());
    struct Case {
        qint64 skew;
        bool warned;
    };
    const Case cases[] = {{2 * 3600 + 59 * 60, false}, {3 * 3600 + 60, true}, {-(3 * 3600 + 60), true},
                          {-(2 * 3600 + 59 * 60), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skew);
        clockSkew = c.skew;
        ui::DialogScript script([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
        if (c.warned)
            script.answer(ui::Answer::button(ui::Button::Ok));
        const QString shown = showAndClose(1);
        EXPECT_EQ(shown.isEmpty(), c.warned);
        ASSERT_EQ(script.shown().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(script.shown().front().text, clockWarning);
            EXPECT_EQ(script.shown().front().type, ui::MessageType::Warning);
        }
        EXPECT_EQ(reportWindow(), nullptr);
    }
    module->LibExit();
}

TEST_F(ModuleTest, AReportBeforeAnyDBSyncLogsInByItself)
{
    load();
    const int before = roleCalls;
    showAndClose(1);
    EXPECT_EQ(roleCalls, before + 1);   // SET ROLE ran on the module's own log-in
    module->LibExit();
}

// A host whose log-in forgot SET ROLE: the module still takes the session rows (every session
// may), but the report window is refused the suite's tables and the user reads why in the
// error dialog; the host and its connection live on.
TEST_F(ModuleTest, WithoutTheRoleTheWindowShowsInsufficientPrivilegesAndTheHostLivesOn)
{
    const QString hostName = QStringLiteral("Host_Without_Role");
    db::Database bare(hostName);
    bare.setParams(suite->loginParams());
    bare.open();
    db::Query rows(hostName);
    rows.setText(QStringLiteral("insert into zepra.zepra_session (name, c_value, n_value) "
                                "values ('*BDE*LANGUAGE', '1', 1)"));
    rows.execute();
    load();
    module->DBSync(bare.handle());
    rows.setText(QStringLiteral("select count(*) n from zepra.zepra_session where name like '*BDE*%'"));
    rows.open();
    EXPECT_EQ(rows.field(0).asInteger(), 0);
    rows.close();

    QString shown, technical;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QStringLiteral("F_Erro"))
            return;
        if (auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
            shown = memo->toPlainText();
        if (auto* copy = w->findChild<QAction*>(QStringLiteral("Copiarinformaestcnicas1")))
            copy->trigger();
        technical = QGuiApplication::clipboard()->text();
        w->close();
    });
    closer.start();
    EXPECT_NO_THROW(module->Ex_F_RControleAmostra(false));
    closer.stop();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(technical.contains(QStringLiteral("ORA-01031: insufficient privileges"))) << technical.toStdString();
    QWidget* w = reportWindow();
    ASSERT_NE(w, nullptr);
    auto* lines = w->findChild<QComboBox*>(QStringLiteral("cmbLinha"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->count(), 0);   // nothing read past the refusal
    module->LibExit();
    EXPECT_TRUE(db::Session::defaultSession().isOpen(bare.handle()));
}

// The plant's files deleted under an open R212 window (a lost share, a careless clean-up): the
// window goes on reading what its connection holds open, a write is refused naming the file
// that is gone, nothing is written back into the folder, and the host lives on.
TEST_F(ModuleTest, TheDatabaseDeletedUnderAnOpenWindowIsReportedAndNothingIsWritten)
{
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    for (const QString& schema : server::suiteSchemas()) {
        const QString name = schema + QStringLiteral(".db");
        ASSERT_TRUE(QFile::copy(QDir(suite->folder()).filePath(name), copy.filePath(name)));
    }
    config::DeploymentSettings settings = suite->settings();
    settings.server = copy.path();
    host.reset();
    host = std::make_unique<host::HostSession>(settings, host::HostSession::Options{1, 1});
    load();
    sync(host->moduleParams());
    showAndClose(0);
    QWidget* w = reportWindow();
    ASSERT_NE(w, nullptr);
    auto* lines = w->findChild<QComboBox*>(QStringLiteral("cmbLinha"));
    ASSERT_NE(lines, nullptr);
    const int listed = lines->count();
    ASSERT_GT(listed, 0);

    for (const QString& schema : server::suiteSchemas())
        ASSERT_TRUE(QFile::remove(copy.filePath(schema + QStringLiteral(".db"))));

    // Reading goes on: Visualiza previews the report, no error shown.
    QString modalSeen;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isActiveWindow()) {
            modalSeen = modal->objectName();
            closer.stop();
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });
    closer.start();
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("B_Visualiza")), Qt::LeftButton);
    QTest::qWait(100);
    closer.stop();
    EXPECT_EQ(modalSeen, QStringLiteral("F_Preview"));
    EXPECT_EQ(lines->count(), listed);

    // Writing is refused naming the first file gone (Oracle's ORA-01116 for a data file it can
    // no longer open, with ORA-01110 naming it); nothing reappears in the folder.
    QString error;
    try {
        host->writeSessionRows();
    } catch (const db::DbError& e) {
        error = e.message();
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-01116: error in opening database file 1 (ORA-01110: data file 1: '%1'")
                                     .arg(QFileInfo(copy.filePath(QStringLiteral("zepra.db"))).absoluteFilePath())))
        << error.toStdString();
    EXPECT_TRUE(QDir(copy.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_NO_THROW(module->LibExit());
    EXPECT_TRUE(db::Session::defaultSession().isOpen(host->handle()));
}

TEST_F(ModuleTest, AFailedStartIsReportedByTheEntryPointsAndLibExitNeverThrows)
{
    {
        QFile f(programDir.filePath(QStringLiteral("traducaodevexpress.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("texto=sem secao\n");
    }
    load();
    EXPECT_THROW(module->DBSync(host->handle()), std::exception);
    try {
        module->Ex_F_RControleAmostra(true);
        ADD_FAILURE() << "the report opened without a module";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("could not start"))) << e.what();
    }
    // The host unloads next: LibExit releases what there is and throws nothing at it.
    EXPECT_NO_THROW(module->LibExit());
    EXPECT_NO_THROW(module->LibExit());
    EXPECT_TRUE(db::Session::defaultSession().isOpen(host->handle()));
}
