#include "platform/i18n/Dispatcher.h"
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A report window's tool bar: two translated buttons and one without an entry.
struct ReportWindow {
    ReportWindow()
    {
        form->setWindowTitle(QStringLiteral("Relatorio"));
        view->setObjectName(QStringLiteral("B_Visualiza"));
        view->setText(QStringLiteral("&Visualiza"));
        view->setToolTip(QStringLiteral("Exibir o relatório em vídeo"));
        quit->setObjectName(QStringLiteral("B_Sair"));
        quit->setText(QStringLiteral("&Sair"));
        exportButton->setObjectName(QStringLiteral("B_Exportar"));
        exportButton->setText(QStringLiteral("E&xportar"));
    }

    QStringList texts() const
    {
        return {form->windowTitle(), view->text(), view->toolTip(), quit->text(), exportButton->text()};
    }

    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QPushButton* view = new QPushButton(form.get());
    QPushButton* quit = new QPushButton(form.get());
    QPushButton* exportButton = new QPushButton(form.get());
};

const i18n::TranslationTable reportTable = {
    {"", "windowTitle", "Relatorio", "Reporte", "Report"},
    {"B_Visualiza", "text", "&Visualiza", "&Ver", "&View"},
    {"B_Visualiza", "toolTip", "Exibir o relatório em vídeo", "Vea el informe en video",
     "View the report on video"},
    {"B_Sair", "text", "&Sair", "&Salir", "E&xit"},
};

const QStringList portugueseTexts = {"Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Sair",
                                     "E&xportar"};
const QStringList spanishTexts = {"Reporte", "&Ver", "Vea el informe en video", "&Salir", "E&xportar"};
const QStringList englishTexts = {"Report", "&View", "View the report on video", "E&xit", "E&xportar"};

TEST(Dispatcher, RetranslatesARegisteredFormOnEverySwitch)
{
    i18n::Dispatcher dispatcher;
    ReportWindow window;
    dispatcher.registerForm(window.form.get(), reportTable);
    EXPECT_EQ(window.texts(), portugueseTexts);

    struct Step {
        int language;
        const QStringList& expected;
    };
    for (const Step s : {Step{3, englishTexts}, Step{2, spanishTexts}, Step{1, portugueseTexts},
                         Step{2, spanishTexts}}) {
        EXPECT_EQ(dispatcher.setLanguage(s.language), s.language);
        EXPECT_EQ(window.texts(), s.expected) << "language " << s.language;
    }
}

TEST(Dispatcher, AFormRegisteredLaterStartsInTheActiveLanguage)
{
    i18n::Dispatcher dispatcher;
    dispatcher.setLanguage(3);
    ReportWindow window;
    dispatcher.registerForm(window.form.get(), reportTable);
    EXPECT_EQ(window.texts(), englishTexts);
}

TEST(Dispatcher, ANumberNamingNoLanguageSelectsPortuguese)
{
    for (int number : {0, -1, 4, 99}) {
        i18n::Dispatcher dispatcher;
        dispatcher.setLanguage(3);
        ReportWindow window;
        dispatcher.registerForm(window.form.get(), reportTable);
        EXPECT_EQ(dispatcher.setLanguage(number), i18n::Portuguese) << number;
        EXPECT_EQ(dispatcher.language(), i18n::Portuguese) << number;
        EXPECT_EQ(window.texts(), portugueseTexts) << number;
    }
}

TEST(Dispatcher, ANullTextKeepsTheDesignedValueAndLaterTablesAddToTheForm)
{
    i18n::Dispatcher dispatcher;
    ReportWindow window;
    dispatcher.registerForm(window.form.get(), {{"B_Sair", "text", {}, "&Salir", {}}});
    dispatcher.registerForm(window.form.get(), {{"B_Exportar", "text", {}, {}, "E&xport"}});

    dispatcher.setLanguage(2);
    EXPECT_EQ(window.quit->text(), QStringLiteral("&Salir"));
    EXPECT_EQ(window.exportButton->text(), QStringLiteral("E&xportar"));
    dispatcher.setLanguage(3);
    EXPECT_EQ(window.quit->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(window.exportButton->text(), QStringLiteral("E&xport"));
}

TEST(Dispatcher, ADestroyedFormLeavesTheDispatcher)
{
    i18n::Dispatcher dispatcher;
    ReportWindow kept;
    auto gone = std::make_unique<ReportWindow>();
    dispatcher.registerForm(kept.form.get(), reportTable);
    dispatcher.registerForm(gone->form.get(), reportTable);
    const QObject* goneForm = gone->form.get();

    gone.reset();
    EXPECT_FALSE(dispatcher.isRegistered(goneForm));
    dispatcher.setLanguage(3);   // must not touch the destroyed form
    EXPECT_EQ(kept.texts(), englishTexts);

    dispatcher.unregisterForm(kept.form.get());
    dispatcher.setLanguage(2);
    EXPECT_EQ(kept.texts(), englishTexts);
}

TEST(Dispatcher, ATableNamingAMissingControlOrPropertyIsRefusedWhole)
{
    for (const i18n::Translation& bad : {i18n::Translation{"B_Envia", "text", "&Envia", "&Envia", "&Send"},
                                          i18n::Translation{"B_Sair", "caption", "&Sair", "&Salir", "E&xit"}}) {
        i18n::Dispatcher dispatcher;
        dispatcher.setLanguage(3);
        ReportWindow window;
        i18n::TranslationTable table = reportTable;
        table.push_back(bad);
        try {
            dispatcher.registerForm(window.form.get(), table);
            ADD_FAILURE() << "accepted " << bad.objectName.toStdString();
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(bad.objectName == "B_Envia" ? "B_Envia" : "caption"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(window.texts(), portugueseTexts);
        EXPECT_FALSE(dispatcher.isRegistered(window.form.get()));
    }
}

TEST(Dispatcher, AnnouncesOnlyRealChanges)
{
    i18n::Dispatcher dispatcher;
    QSignalSpy changed(&dispatcher, &i18n::Dispatcher::languageChanged);
    dispatcher.setLanguage(1);
    dispatcher.setLanguage(2);
    dispatcher.setLanguage(2);
    dispatcher.setLanguage(7);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<i18n::Language>(), i18n::Spanish);
    EXPECT_EQ(changed[1][0].value<i18n::Language>(), i18n::Portuguese);
}

} // namespace
