#include "PrintingTestSupport.h"
#include "platform/report/viewer/Viewer.h"
#include "printing/U_Preview.h"
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace printingtest {
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // One pass of the event loop at a time: a page made per timer tick is seen page by page,
    // however fast the machine makes them.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        if (!done())
            QThread::msleep(1);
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
