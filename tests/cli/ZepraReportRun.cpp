#include "ZepraReportRun.h"
#include "support/TestPaths.h"
#include <QProcess>

namespace clitest {

Outcome runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    Outcome run;
    if (!p.waitForFinished(120000))
        return run;
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

Outcome zepraReport(const QStringList& arguments, const QProcessEnvironment& environment)
{
    return runProgram(testsupport::builtFile(QStringLiteral(ZEPRA_REPORT_FILE)), arguments, environment);
}

} // namespace clitest
