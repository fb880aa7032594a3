#include "PrintingTestSupport.h"
#include "platform/report/viewer/Viewer.h"
#include "printing/U_Preview.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace printingtest {
namespace {

// The windows need an application object; gtest_main gives no hook before the tests, so a
// global environment creates it.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "printing_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

Script::Script() : ui::DialogScript([](const QString& failure) { ADD_FAILURE() << failure.toStdString(); }) {}

void runPreview(TF_Preview& preview, report::Report& report, const std::function<void()>& body)
{
    // A window left open would hang the test program; this closes it whatever the body did.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &preview, [&preview] {
        ADD_FAILURE() << "the preview was still open after 60 s";
        preview.done(0);
    });
    QTimer::singleShot(0, &preview, [&] {
        safety.start(60000);
        if (!QTest::qWaitForWindowActive(&preview))
            ADD_FAILURE() << "the preview did not become active";
        else if (!waitUntil([&] { return preview.ppViewer1->absolutePageNo() > 0; }))
            ADD_FAILURE() << "no page was shown";
        else
            body();
        if (preview.isVisible())
            preview.B_SairClick();
    });
    preview.Execute(report);
    safety.stop();
}

} // namespace printingtest
