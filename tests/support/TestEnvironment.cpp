// Every test program runs headless, in a private runtime folder so that Qt stays quiet, in one
// locale, and under a plant's zone whose clocks skipped midnight on the days summer time began:
// a date that passes through the local zone anywhere shows itself. Set here, before main, rather
// than by ctest, so that a test program run by hand behaves as under ctest; the programs the
// tests start inherit it.
#include <QByteArray>
#include <QDir>
#include <QtGlobal>
#include <ctime>

namespace {

const bool environmentSet = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(QStringLiteral(ZEPRA_TEST_RUNTIME_DIR));
    qputenv("XDG_RUNTIME_DIR", ZEPRA_TEST_RUNTIME_DIR);
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    return true;
}();

} // namespace
