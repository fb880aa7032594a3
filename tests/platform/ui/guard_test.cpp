#include "ScriptedDialogs.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultExplanation.h"
#include "platform/ui/ErrorText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModuleApplication.h"
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

struct Thrown {
    const char* name;
    std::function<void()> raise;
    QString message;
};

void PrintTo(const Thrown& t, std::ostream* os) { *os << t.name; }

class GuardTest : public ::testing::TestWithParam<Thrown> {};

const Thrown thrownCases[] = {
    {"standard", [] { throw std::runtime_error("Valor inválido"); }, QStringLiteral("Valor inválido")},
    {"database",
     [] { throw db::DbError(QStringLiteral("ORA-00942: table or view does not exist")); },
     QStringLiteral("ORA-00942: table or view does not exist")},
    {"unknown", [] { throw 42; }, QStringLiteral("Erro desconhecido.")},
};

TEST_P(GuardTest, HandsTheExceptionToTheInstalledHandlerWithoutAnyBox)
{
    ui::DialogScript script(failTest());
    ui::ModuleApplication app;
    std::optional<QString> received;
    app.setExceptionHandler([&](const std::exception_ptr& e) { received = ui::errorText(e); });

    ui::guarded(GetParam().raise);

    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, GetParam().message);
    EXPECT_TRUE(script.shown().empty());
}

TEST_P(GuardTest, ShowsThePlainErrorBoxWithoutAHandler)
{
    ui::DialogScript script(failTest());
    script.answer(ui::Answer::button(ui::Button::Ok));
    ui::ModuleApplication app;

    ui::guarded(GetParam().raise);

    ASSERT_EQ(script.shown().size(), 1u);
    const ui::ShownDialog& box = script.shown().front();
    EXPECT_EQ(box.type, ui::MessageType::Error);
    EXPECT_EQ(box.caption, QStringLiteral("Error"));
    EXPECT_EQ(box.text, GetParam().message);
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
}

TEST_P(GuardTest, ShowsThePlainErrorBoxWithoutAnApplicationObject)
{
    ui::DialogScript script(failTest());
    script.answer(ui::Answer::button(ui::Button::Ok));

    ui::guarded(GetParam().raise);

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().front().text, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Exceptions, GuardTest, ::testing::ValuesIn(thrownCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fault of the database's files reads in the user's words with its code, as everywhere else.
TEST(Guard, ThePlainErrorBoxExplainsAFaultOfTheDatabasesFiles)
{
    ui::DialogScript script(failTest());
    script.answer(ui::Answer::button(ui::Button::Ok));
    const QString technical = QStringLiteral("ORA-01122: database file failed verification check");

    ui::guarded([&] { throw db::DbError(technical); });

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().front().text, db::faultExplanation(technical));
    EXPECT_TRUE(script.shown().front().text.startsWith(QStringLiteral("O banco de dados está danificado")));
    EXPECT_TRUE(script.shown().front().text.endsWith(QStringLiteral("(ORA-01122)")));
}

TEST(Guard, SwallowsTheSilentAbortWithoutHandlerOrBox)
{
    ui::DialogScript script(failTest());
    ui::ModuleApplication app;
    int handled = 0;
    app.setExceptionHandler([&](const std::exception_ptr&) { ++handled; });
    bool ranAfter = false;

    ui::guarded([] { throw ui::Abort(); });
    ui::guarded([&] { ranAfter = true; });

    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(ranAfter);
    EXPECT_TRUE(script.shown().empty());
}

TEST(Guard, AFailingHandlerHasItsOwnErrorShownPlainly)
{
    ui::DialogScript script(failTest());
    script.answer(ui::Answer::button(ui::Button::Ok));
    ui::ModuleApplication app;
    int calls = 0;
    app.setExceptionHandler([&](const std::exception_ptr&) {
        ++calls;
        throw db::DbError(QStringLiteral("ORA-12541: TNS:no listener"));
    });

    ui::guarded([] { throw std::runtime_error("first"); });

    EXPECT_EQ(calls, 1);   // not handed back to the handler
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().front().text, QStringLiteral("ORA-12541: TNS:no listener"));
}

TEST(Guard, AHandlerEndingInTheSilentAbortShowsNothing)
{
    ui::DialogScript script(failTest());
    ui::ModuleApplication app;
    app.setExceptionHandler([](const std::exception_ptr&) { throw ui::Abort(); });

    ui::guarded([] { throw std::runtime_error("x"); });

    EXPECT_TRUE(script.shown().empty());
}

TEST(Guard, GuardedSlotKeepsExceptionsOutOfTheEventLoopAndPassesArguments)
{
    ui::DialogScript script(failTest());
    ui::ModuleApplication app;
    QStringList handled;
    app.setExceptionHandler([&](const std::exception_ptr& e) { handled << ui::errorText(e); });

    QPushButton button;
    button.setCheckable(true);
    QObject::connect(&button, &QPushButton::clicked, &button, ui::guard([](bool checked) {
        throw std::runtime_error(checked ? "checked" : "unchecked");
    }));
    // Clicked from inside the event loop: an escaping exception would terminate the test.
    QTimer::singleShot(0, &button, [&] { button.click(); });
    QTimer::singleShot(0, &button, [&] { button.click(); });
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    EXPECT_EQ(handled, (QStringList{QStringLiteral("checked"), QStringLiteral("unchecked")}));
}

TEST(ModuleApplication, OwnsWindowsAndObjectsUntilItGoes)
{
    QCoreApplication* host = QCoreApplication::instance();
    QPointer<QWidget> window;
    QPointer<QWidget> closedEarly;
    QPointer<QObject> dataModule;
    {
        ui::ModuleApplication app;
        EXPECT_FALSE(app.hasWindow());   // made on demand only
        window = app.create<QWidget>();
        closedEarly = app.create<QWidget>();
        dataModule = app.create<QObject>();

        EXPECT_TRUE(app.hasWindow());
        EXPECT_FALSE(app.window()->isVisible());
        EXPECT_EQ(window->parentWidget(), app.window());
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(dataModule->parent(), &app);
        delete closedEarly.data();
    }
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(dataModule.isNull());
    EXPECT_EQ(QCoreApplication::instance(), host);   // never a second QApplication
}

// Closing a module window must not end the host's event loop, as closing the host's last
// window of its own would.
TEST(ModuleApplication, ClosingAnOwnedWindowLeavesTheHostRunning)
{
    struct Case {
        bool owned;
        bool endsHostLoop;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        ui::ModuleApplication app;
        QWidget* window = new QWidget;
        std::unique_ptr<QWidget> unowned;
        if (c.owned)
            app.own(window);
        else
            unowned.reset(window);
        bool lastClosed = false;
        auto watch = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { lastClosed = true; });
        QTimer::singleShot(0, window, [window] {
            window->show();
            window->close();
        });
        QTimer::singleShot(50, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QObject::disconnect(watch);
        EXPECT_EQ(lastClosed, c.endsHostLoop) << (c.owned ? "owned" : "unowned");
    }
}

TEST(ModuleApplication, OnlyOneExistsAtATime)
{
    ui::ModuleApplication first;
    EXPECT_EQ(ui::ModuleApplication::instance(), &first);
    EXPECT_THROW(ui::ModuleApplication second, std::logic_error);
    EXPECT_EQ(ui::ModuleApplication::instance(), &first);
}

} // namespace
