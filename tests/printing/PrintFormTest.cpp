// The print base form driven with real clicks and keys: the guard around the two report
// buttons, Enter moving between fields, the preview call, and the tool bar in each language.
#include "PreviewSampleReport.h"
#include "PrintingTestSupport.h"
#include "platform/report/viewer/Viewer.h"
#include "platform/ui/Abort.h"
#include "printing/C_Print_Form5.h"
#include "printing/U_Preview.h"
#include "session/U_Datamodule_Library.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

// Readable failure messages for texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace {

using namespace printingtest;

// A report window with two fields that logs the fields it leaves and the handlers it runs.
class LoggingReportForm : public TF_Print_Form5 {
public:
    LoggingReportForm()
    {
        first = field("first", 50);
        second = field("second", 80);
        connect(this, &ui::Form::controlExited, this,
                [this](QWidget* control) { log << QStringLiteral("exit ") + control->objectName(); });
    }

    void FormShow() override
    {
        TF_Print_Form5::FormShow();
        ++showings;
    }
    void B_VisualizaClick(QObject* sender) override
    {
        TF_Print_Form5::B_VisualizaClick(sender);
        handled(QStringLiteral("Visualiza"), sender);
    }
    void B_ImprimeClick(QObject* sender) override
    {
        TF_Print_Form5::B_ImprimeClick(sender);
        handled(QStringLiteral("Imprime"), sender);
    }

    QLineEdit* field(const char* name, int top)
    {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(10, top, 120, 21);
        return edit;
    }

    QLineEdit* first;
    QLineEdit* second;
    QStringList log;
    int showings = 0;
    // Runs inside whichever handler is called, after it has been logged.
    std::function<void(QObject* sender)> during;
    bool flagDuringRun = false;

protected:
    // Both buttons to one handler, which tells them apart by the sender.
    void routeBothToVisualiza()
    {
        bindImprime([this](QObject* sender) { B_VisualizaClick(sender); });
    }

private:
    void handled(const QString& handler, QObject* sender)
    {
        log << handler + QStringLiteral(" by ") + sender->objectName();
        flagDuringRun = BotaoClicado;
        if (during)
            during(sender);
    }
};

class SingleHandlerForm : public LoggingReportForm {
public:
    SingleHandlerForm() { routeBothToVisualiza(); }
};

// How a test presses a tool-bar button.
enum class Press { Click, AltLetter };

void press(TF_Print_Form5& form, QToolButton* button, Press how)
{
    if (how == Press::Click) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    const QString text = button->text();
    const QChar letter = text.at(text.indexOf(QLatin1Char('&')) + 1).toUpper();
    QTest::keyClick(&form, Qt::Key(letter.unicode()), Qt::AltModifier);
    // The accelerator presses the button and clicks it a moment later.
    waitUntil([button] { return !button->isDown(); });
}

template <class Form>
class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.first->setFocus();
        form.log.clear();
    }

    Script script;   // any dialog not scripted fails the test
    Form form;
};

using PrintFormGuardTest = PrintFormTest<LoggingReportForm>;
using SingleHandlerTest = PrintFormTest<SingleHandlerForm>;

TEST_F(PrintFormGuardTest, TheFocusedFieldIsLeftBeforeTheButtonsOwnHandlerRuns)
{
    struct Case {
        QToolButton* button;
        Press how;
        QString handled;
    };
    const Case cases[] = {
        {form.B_Visualiza, Press::Click, QStringLiteral("Visualiza by B_Visualiza")},
        {form.B_Imprime, Press::Click, QStringLiteral("Imprime by B_Imprime")},
        {form.B_Visualiza, Press::AltLetter, QStringLiteral("Visualiza by B_Visualiza")},
        {form.B_Imprime, Press::AltLetter, QStringLiteral("Imprime by B_Imprime")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handled.toStdString() + (c.how == Press::Click ? " click" : " Alt"));
        form.second->setFocus();
        form.log.clear();
        form.flagDuringRun = false;

        press(form, c.button, c.how);

        EXPECT_EQ(form.log, (QStringList{QStringLiteral("exit second"), c.handled}));
        EXPECT_TRUE(form.flagDuringRun);
        EXPECT_FALSE(form.BotaoClicado);
        EXPECT_EQ(form.activeControl(), nullptr);
    }
}

TEST_F(PrintFormGuardTest, AClickWhileAHandlerRunsIsIgnoredSilently)
{
    for (QToolButton* second : {form.B_Visualiza, form.B_Imprime}) {
        SCOPED_TRACE(second->objectName().toStdString());
        form.first->setFocus();
        form.log.clear();
        bool flagAfterSecondClick = false;
        int depth = 0;
        form.during = [&](QObject*) {
            if (depth++ > 0)
                return;   // a faulty guard ran the handler again: the log shows it
            QTest::mouseClick(second, Qt::LeftButton);
            flagAfterSecondClick = form.BotaoClicado;
        };

        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);

        EXPECT_EQ(form.log, (QStringList{QStringLiteral("exit first"), QStringLiteral("Visualiza by B_Visualiza")}));
        EXPECT_TRUE(flagAfterSecondClick);
        EXPECT_FALSE(form.BotaoClicado);
        EXPECT_TRUE(script.shown().empty());
    }
    // Once the run is over, the other button works again.
    form.during = nullptr;
    form.log.clear();
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(form.log, QStringList{QStringLiteral("Imprime by B_Imprime")});
}

TEST_F(PrintFormGuardTest, AFailingHandlerIsReportedAndTheNextClickRuns)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString message;   // empty: no message at all
    };
    const Case cases[] = {
        {"error", [] { throw std::runtime_error("Falha ao gerar o relatório"); },
         QStringLiteral("Falha ao gerar o relatório")},
        {"silent abort", [] { throw ui::Abort(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::DialogScript boxes([](const QString& failure) { ADD_FAILURE() << failure.toStdString(); });
        if (!c.message.isEmpty())
            boxes.answer(ui::Answer::button(ui::Button::Ok));
        form.first->setFocus();
        form.log.clear();
        form.during = [&](QObject*) { c.raise(); };

        QTest::mouseClick(form.B_Imprime, Qt::LeftButton);

        EXPECT_FALSE(form.BotaoClicado);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown().front().type, ui::MessageType::Error);
            EXPECT_EQ(boxes.shown().front().text, c.message);
        }
        form.during = nullptr;
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        EXPECT_EQ(form.log, (QStringList{QStringLiteral("exit first"), QStringLiteral("Imprime by B_Imprime"),
                                         QStringLiteral("Visualiza by B_Visualiza")}));
        EXPECT_TRUE(form.isVisible());
    }
}

TEST_F(SingleHandlerTest, BothButtonsRunOneHandlerThatSeesWhichWasClicked)
{
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    form.first->setFocus();
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);

    EXPECT_EQ(form.log, (QStringList{QStringLiteral("exit first"), QStringLiteral("Visualiza by B_Imprime"),
                                     QStringLiteral("Visualiza by B_Visualiza"), QStringLiteral("exit first"),
                                     QStringLiteral("Visualiza by B_Imprime")}));
}

TEST(PrintFormBase, WithoutHandlersTheButtonsOnlyTakeTheFocusFromTheField)
{
    Script script;
    TF_Print_Form5 form;
    auto* field = new QLineEdit(&form);
    field->setGeometry(10, 50, 120, 21);
    QStringList exited;
    QObject::connect(&form, &ui::Form::controlExited, [&](QWidget* w) { exited << w->metaObject()->className(); });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    for (QToolButton* button : {form.B_Visualiza, form.B_Imprime}) {
        field->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(form.activeControl(), nullptr);
        EXPECT_FALSE(form.BotaoClicado);
    }
    EXPECT_EQ(exited, (QStringList{QStringLiteral("QLineEdit"), QStringLiteral("QLineEdit")}));
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(form.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST(PrintFormShow, EveryShowingRunsFormShowButARestoreFromMinimisedDoesNot)
{
    LoggingReportForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.showings, 1);

    // The window system's show on restoring, seen before the form sees it.
    struct RestoreSpy : QObject {
        int restored = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            restored += e->type() == QEvent::Show && e->spontaneous();
            return false;
        }
    } spy;
    form.installEventFilter(&spy);
    form.showMinimized();
    QTest::qWait(20);
    form.showNormal();
    ASSERT_TRUE(waitUntil([&] { return spy.restored > 0; }));
    EXPECT_EQ(form.showings, 1);

    form.hide();
    form.show();
    EXPECT_EQ(form.showings, 2);
}

QTableView* gridOn(int column)
{
    auto* grid = new QTableView;
    auto* model = new QStandardItemModel(2, 3, grid);
    grid->setModel(model);
    grid->setCurrentIndex(model->index(1, column));
    return grid;
}

TEST(PrintFormEnter, MovesToTheNextFieldStepsGridColumnsAndLeavesMultiLineTextAlone)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        bool focusMoves;
        std::function<void(QWidget*)> check;
    };
    const Case cases[] = {
        {"one-line edit",
         [] {
             auto* edit = new QLineEdit(QStringLiteral("0"));
             QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit] { edit->setText(QStringLiteral("reached")); });
             return edit;
         },
         true, [](QWidget* w) { EXPECT_EQ(static_cast<QLineEdit*>(w)->text(), QStringLiteral("0")); }},
        {"multi-line text", [] { return new QPlainTextEdit(QStringLiteral("a")); }, false,
         [](QWidget* w) { EXPECT_EQ(static_cast<QPlainTextEdit*>(w)->toPlainText(), QStringLiteral("a\n")); }},
        {"grid, first column", [] { return gridOn(0); }, false,
         [](QWidget* w) { EXPECT_EQ(static_cast<QTableView*>(w)->currentIndex(), static_cast<QTableView*>(w)->model()->index(1, 1)); }},
        {"grid, last column", [] { return gridOn(2); }, false,
         [](QWidget* w) { EXPECT_EQ(static_cast<QTableView*>(w)->currentIndex(), static_cast<QTableView*>(w)->model()->index(1, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        TF_Print_Form5 form;
        QWidget* control = c.make();
        control->setParent(&form);
        control->setGeometry(10, 50, 200, 80);
        auto* after = new QLineEdit(&form);
        after->setGeometry(10, 140, 120, 21);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        control->setFocus();
        if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            text->moveCursor(QTextCursor::End);

        QTest::keyClick(control, Qt::Key_Return);

        EXPECT_EQ(QApplication::focusWidget(), c.focusMoves ? static_cast<QWidget*>(after) : control);
        c.check(control);
    }
}

TEST(PrintFormPreview, ShowsTheReportModallyAndReleasesTheWindow)
{
    Script script;
    TF_Print_Form5 form;
    SampleReport sample(2);
    QPointer<TF_Preview> shown;
    int pagesShown = 0;
    QTimer::singleShot(0, [&] {
        shown = F_Preview;
        if (!shown || !QTest::qWaitForWindowActive(shown) || !waitUntil([&] { return shown->ppViewer1->complete(); })) {
            ADD_FAILURE() << "no preview with its pages";
        } else {
            pagesShown = shown->ppViewer1->pageCount();
            EXPECT_TRUE(shown->isModal());
        }
        if (shown)
            shown->B_SairClick();
    });

    form.Preview(&form, sample.report());

    EXPECT_EQ(pagesShown, 2);
    EXPECT_EQ(F_Preview, nullptr);
    ASSERT_FALSE(shown.isNull());   // released, not destroyed at once
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST(PrintFormTexts, TheToolBarFollowsTheInterfaceLanguage)
{
    TDataModule_Library dataModule;
    DataModule_Library = &dataModule;
    struct Texts {
        i18n::Language language;
        QString title;
        QStringList captions;   // Visualiza, Imprime, Envia, Sair
        QStringList hints;
    };
    const QStringList portugueseHints{QStringLiteral("Exibir o relatório em vídeo"), QStringLiteral("Imprimir o relatório"),
                                      QStringLiteral("Enviar E-mail"), QStringLiteral("Fechar a janela")};
    const Texts table[] = {
        {i18n::Spanish, QStringLiteral("Reporte"),
         {QStringLiteral("&Ver"), QStringLiteral("&Imprime"), QStringLiteral("&Envia"), QStringLiteral("&Salir")},
         {QStringLiteral("Vea el informe en video"), QStringLiteral("Imprimir el informe"), QStringLiteral("Enviar correo"),
          QStringLiteral("Cierre la ventana")}},
        {i18n::English, QStringLiteral("Report"),
         {QStringLiteral("&View"), QStringLiteral("&Print"), QStringLiteral("&Send"), QStringLiteral("E&xit")},
         {QStringLiteral("View the report on video"), QStringLiteral("Print the report"), QStringLiteral("Send E-mail"),
          QStringLiteral("Close the window")}},
        {i18n::Portuguese, QStringLiteral("Relatorio"),
         {QStringLiteral("&Visualiza"), QStringLiteral("&Imprime"), QStringLiteral("&Envia"), QStringLiteral("&Sair")},
         portugueseHints},
    };
    {
        TF_Print_Form5 form;
        auto visibleOf = [&](QToolButton* b) {
            for (QAction* a : form.ToolBar1->actions())
                if (form.ToolBar1->widgetForAction(a) == b)
                    return a->isVisible();
            return false;
        };
        EXPECT_EQ((std::vector<bool>{visibleOf(form.B_Visualiza), visibleOf(form.B_Imprime), visibleOf(form.B_Exportar),
                                     visibleOf(form.B_Envia), visibleOf(form.B_Sair)}),
                  (std::vector<bool>{true, true, false, false, true}));
        for (const Texts& t : table) {
            SCOPED_TRACE(i18n::languageName(t.language).toStdString());
            dataModule.siLangDispatcher_Main.setLanguage(t.language);
            EXPECT_EQ(form.windowTitle(), t.title);
            EXPECT_EQ((QStringList{form.B_Visualiza->text(), form.B_Imprime->text(), form.B_Envia->text(), form.B_Sair->text()}),
                      t.captions);
            EXPECT_EQ((QStringList{form.B_Visualiza->toolTip(), form.B_Imprime->toolTip(), form.B_Envia->toolTip(),
                                   form.B_Sair->toolTip()}),
                      t.hints);
            EXPECT_EQ(form.B_Exportar->text(), QStringLiteral("E&xportar"));
            EXPECT_EQ(form.B_Exportar->toolTip(), QStringLiteral("Exportar"));
        }
    }
    // A form made while another language is in force starts in it.
    dataModule.siLangDispatcher_Main.setLanguage(i18n::English);
    {
        TF_Print_Form5 form;
        EXPECT_EQ(form.B_Visualiza->text(), QStringLiteral("&View"));
    }
    DataModule_Library = nullptr;
}

} // namespace
