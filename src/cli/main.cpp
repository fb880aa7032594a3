// zepra-report: report R212 without a window, for scheduled runs. See --help.
#include "ReportCommand.h"
#include "platform/config/ProgramVersion.h"
#include "platform/i18n/Language.h"
#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {

// A scheduled run writes nothing but its own messages, so that cron mails only failures.
// Qt's own notices (no runtime folder, a painter that could not start) are dropped; the
// failure they lead to has its message. Set QT_LOGGING_RULES to see them.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        QTextStream(stderr) << "zepra-report: " << message << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    // The help and the version are printed before anything else: no display, no Qt set-up.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h") {
            QTextStream(stdout) << cli::reportCommandHelp();
            return cli::Done;
        }
        if (a == "--version") {
            QTextStream(stdout) << "zepra-report " << config::programVersion() << Qt::endl;
            return cli::Done;
        }
    }
    // A scheduled run has no display: draw off screen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qInstallMessageHandler(quietQt);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zepra-report"));
    // The session's language is Portuguese.
    i18n::followSessionLanguageWithoutLocale(i18n::Portuguese);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    QTextStream err(stderr);
    return cli::runReportCommand(arguments, err, isatty(STDERR_FILENO) == 1);
}
