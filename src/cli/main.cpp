// zepra-report: report R212 without a window, for scheduled runs. See --help.
#include "ReportCommand.h"
#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A scheduled run has no display: draw off screen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zepra-report"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        QTextStream(stdout) << cli::reportCommandHelp();
        return cli::Done;
    }
    QTextStream err(stderr);
    return cli::runReportCommand(arguments, err, isatty(STDERR_FILENO) == 1);
}
