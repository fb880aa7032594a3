#include "ScriptedDialogs.h"
#include "platform/i18n/Dispatcher.h"
#include "platform/ui/Messages.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

using ui::Answer;
using ui::Button;
using ui::MessageType;

// Each language's standard captions and the buttons of one box offering them all.
struct LanguageCase {
    int language;
    QString warning, error, information, confirmation;
    QStringList buttons;
};

const QStringList englishButtons = {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry",
                                    "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help"};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "language " << c.language; }

class StandardBoxTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(StandardBoxTest, CaptionsAndButtonsFollowTheInterfaceLanguage)
{
    const LanguageCase& c = GetParam();
    i18n::Dispatcher dispatcher;
    dispatcher.setLanguage(c.language);
    ui::Messages service;
    service.followLanguageOf(&dispatcher);
    ui::DialogScript script(failTest(), service);
    const ui::Buttons all = Button::Yes | Button::No | Button::Ok | Button::Cancel | Button::Abort
                            | Button::Retry | Button::Ignore | Button::All | Button::NoToAll
                            | Button::YesToAll | Button::Help;
    for (int i = 0; i < 4; ++i)
        script.answer(Answer::button(Button::Ok));

    service.message(MessageType::Warning, QStringLiteral("w"), all);
    service.message(MessageType::Error, QStringLiteral("e"));
    service.message(MessageType::Information, QStringLiteral("i"));
    service.message(MessageType::Confirmation, QStringLiteral("c"), Button::Ok | Button::Cancel);

    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[0].caption, c.warning);
    EXPECT_EQ(script.shown()[1].caption, c.error);
    EXPECT_EQ(script.shown()[2].caption, c.information);
    EXPECT_EQ(script.shown()[3].caption, c.confirmation);
    EXPECT_EQ(script.shown()[0].buttons, c.buttons);
    EXPECT_EQ(script.shown()[1].buttons, QStringList{"OK"});   // no buttons given: OK
    EXPECT_EQ(script.shown()[3].buttons, (QStringList{"OK", c.buttons[3]}));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StandardBoxTest,
    ::testing::Values(
        // Portuguese shows the English words, as the suite always has.
        LanguageCase{1, "Warning", "Error", "Information", "Confirm", englishButtons},
        LanguageCase{2, "Advertencia", "Error", "Información", "Confirmar",
                     {"&Sí", "&No", "OK", "Cancelar", "&Abortar", "&Reintente", "&Pasar por alto",
                      "&Todo", "N&o a todo", "Sí &a todo", "&Ayudar"}},
        LanguageCase{3, "Warning", "Error", "Information", "Confirm", englishButtons}),
    [](const auto& info) { return "language" + std::to_string(info.param.language); });

// Without a script the box is a real one: its texts are the ones a user reads, and the button
// clicked (or Esc) is the answer.
TEST(Messages, ARealBoxShowsTheLanguagesTextsAndAnswersTheButtonClicked)
{
    struct Case {
        const char* press;   // a button text, or nothing for Esc
        Button expected;
    };
    for (const Case c : {Case{"&No", Button::No}, Case{"&Sí", Button::Yes}, Case{nullptr, Button::Cancel}}) {
        i18n::Dispatcher dispatcher;
        dispatcher.setLanguage(2);
        ui::Messages service;
        service.followLanguageOf(&dispatcher);
        QString caption;
        QStringList texts;
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, answer);
                return;
            }
            caption = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
            if (!c.press) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(c.press))
                    b->click();
        };
        QTimer::singleShot(0, answer);

        EXPECT_EQ(service.message(MessageType::Warning, QStringLiteral("Sobrescrever?"),
                                  Button::Yes | Button::No | Button::Cancel),
                  c.expected);
        EXPECT_EQ(caption, QStringLiteral("Advertencia"));
        texts.sort();
        EXPECT_EQ(texts, (QStringList{"&No", "&Sí", "Cancelar"}));
    }
}

TEST(Messages, SwitchingTheLanguageChangesTheNextBoxAndALostDispatcherMeansPortuguese)
{
    ui::Messages service;
    auto dispatcher = std::make_unique<i18n::Dispatcher>();
    service.followLanguageOf(dispatcher.get());
    ui::DialogScript script(failTest(), service);
    script.answer(Answer::button(Button::Yes))
        .answer(Answer::button(Button::Yes))
        .answer(Answer::button(Button::Yes));

    dispatcher->setLanguage(2);
    service.message(MessageType::Confirmation, QStringLiteral("?"), Button::Yes);
    dispatcher->setLanguage(3);
    service.message(MessageType::Confirmation, QStringLiteral("?"), Button::Yes);
    dispatcher->setLanguage(2);
    dispatcher.reset();
    service.message(MessageType::Confirmation, QStringLiteral("?"), Button::Yes);

    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Confirmar"));
    EXPECT_EQ(script.shown()[1].caption, QStringLiteral("Confirm"));
    EXPECT_EQ(script.shown()[2].caption, QStringLiteral("Confirm"));
    EXPECT_EQ(service.language(), i18n::Portuguese);
}

TEST(Messages, ScriptedAnswersComeBackInOrderAndWhatWasShownIsRecorded)
{
    ui::Messages service;
    ui::DialogScript script(failTest(), service);
    script.answer(Answer::button(Button::No))
        .answer(Answer::file(QStringLiteral("/tmp/relatorio")))
        .answer(Answer::file(QStringLiteral("/tmp/relatorio.pdf")))
        .answer(Answer::cancel())
        .answer(Answer::file(QStringLiteral("/tmp/dados.csv")));

    const QString question = QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
    EXPECT_EQ(service.messageBox(question, QStringLiteral(".:: Processo Concluído ::."),
                                 MessageType::Confirmation, Button::Yes | Button::No),
              Button::No);
    ui::FileDialogOptions save;
    save.defaultExtension = QStringLiteral("xlsx");
    save.confirmOverwrite = false;
    EXPECT_EQ(service.saveFile(save), QStringLiteral("/tmp/relatorio.xlsx"));
    EXPECT_EQ(service.saveFile(save), QStringLiteral("/tmp/relatorio.pdf"));
    EXPECT_EQ(service.saveFile(save), std::nullopt);
    EXPECT_EQ(service.openFile({}), QStringLiteral("/tmp/dados.csv"));

    ASSERT_EQ(script.shown().size(), 5u);
    const ui::ShownDialog& box = script.shown()[0];
    EXPECT_EQ(box.kind, ui::DialogKind::Message);
    EXPECT_EQ(box.type, MessageType::Confirmation);
    EXPECT_EQ(box.caption, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(box.text, question);
    EXPECT_EQ(box.buttons, (QStringList{"&Yes", "&No"}));
    EXPECT_EQ(script.shown()[1].kind, ui::DialogKind::SaveFile);
    EXPECT_FALSE(script.shown()[1].file.confirmOverwrite);
    EXPECT_EQ(script.shown()[4].kind, ui::DialogKind::OpenFile);
    EXPECT_EQ(script.pendingAnswers(), 0);
}

TEST(Messages, ScriptedPrinterDialogSetsThePageRangeOrIsCancelled)
{
    ui::Messages service;
    ui::DialogScript script(failTest(), service);
    script.answer(Answer::print(2, 5)).answer(Answer::cancel()).answer(Answer::print());

    QPrinter printer;
    EXPECT_TRUE(service.printerDialog(printer));
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    EXPECT_EQ(printer.fromPage(), 2);
    EXPECT_EQ(printer.toPage(), 5);
    EXPECT_FALSE(service.printerDialog(printer));
    QPrinter untouched;
    EXPECT_TRUE(service.printerDialog(untouched));
    EXPECT_EQ(untouched.printRange(), QPrinter::AllPages);
    EXPECT_EQ(script.shown().size(), 3u);
}

// A script that does not fit the dialogs is the test's failure, and the dialog is dismissed
// as Esc would.
struct MisfitCase {
    const char* name;
    std::vector<Answer> answers;
    ui::Buttons offered;
    Button expected;
    QString failureStart;
};

void PrintTo(const MisfitCase& c, std::ostream* os) { *os << c.name; }

class MisfitTest : public ::testing::TestWithParam<MisfitCase> {};

TEST_P(MisfitTest, IsReportedAndTheBoxIsDismissed)
{
    const MisfitCase& c = GetParam();
    ui::Messages service;
    QStringList failures;
    {
        ui::DialogScript script([&](const QString& f) { failures << f; }, service);
        for (const Answer& a : c.answers)
            script.answer(a);
        EXPECT_EQ(service.message(MessageType::Warning, QStringLiteral("Sobrescrever?"), c.offered),
                  c.expected);
        ASSERT_EQ(script.shown().size(), 1u);
    }
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_TRUE(failures.front().startsWith(c.failureStart)) << failures.front().toStdString();
    EXPECT_TRUE(failures.front().contains(QStringLiteral("Sobrescrever?")))
        << failures.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MisfitTest,
    ::testing::Values(
        MisfitCase{"NoAnswerLeft", {}, Button::Yes | Button::No, Button::No, "no scripted answer"},
        MisfitCase{"NoAnswerWithCancel", {}, Button::Yes | Button::No | Button::Cancel, Button::Cancel,
                   "no scripted answer"},
        MisfitCase{"NoAnswerOkOnly", {}, Button::Ok, Button::Ok, "no scripted answer"},
        MisfitCase{"ButtonNotOffered", {Answer::button(Button::Yes)}, Button::Ok, Button::Ok,
                   "scripted button Yes is not offered"},
        MisfitCase{"FileForABox", {Answer::file("x")}, Button::Yes | Button::No, Button::No,
                   "scripted answer file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogScript, ReportsAnswersLeftUnusedAndRestoresTheOuterScript)
{
    ui::Messages service;
    QStringList failures;
    ui::DialogScript outer(failTest(), service);
    outer.answer(Answer::button(Button::Ok));
    {
        ui::DialogScript inner([&](const QString& f) { failures << f; }, service);
        inner.answer(Answer::button(Button::Yes)).answer(Answer::cancel());
        EXPECT_EQ(service.message(MessageType::Confirmation, "?", Button::Yes | Button::No), Button::Yes);
    }
    EXPECT_EQ(failures, QStringList{QStringLiteral("scripted answer never used: cancel")});

    service.message(MessageType::Information, QStringLiteral("fim"));
    ASSERT_EQ(outer.shown().size(), 1u);
    EXPECT_EQ(outer.shown().front().text, QStringLiteral("fim"));
}

TEST(DialogScript, APageRangeForADialogWithoutOneIsReported)
{
    ui::Messages service;
    QStringList failures;
    ui::DialogScript script([&](const QString& f) { failures << f; }, service);
    script.answer(Answer::print(1, 2));
    QPrinter printer;
    EXPECT_FALSE(service.printerDialog(printer, {/*pageRange*/ false, /*printToFile*/ false}));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.front().contains(QStringLiteral("no page range")));
}

TEST(Messages, DefaultExtensionIsAddedOnlyToANameWithout)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    for (const Case c : {Case{"/tmp/a", "xlsx", "/tmp/a.xlsx"}, Case{"/tmp/a.pdf", "xlsx", "/tmp/a.pdf"},
                         Case{"/tmp/v1.0/a", "xlsx", "/tmp/v1.0/a.xlsx"}, Case{"/tmp/a", "", "/tmp/a"},
                         Case{"", "xlsx", ""}})
        EXPECT_EQ(ui::withDefaultExtension(c.path, c.extension), QString::fromUtf8(c.expected)) << c.path;
}

} // namespace
