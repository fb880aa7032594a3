#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace clitest {

// How a run of the zepra-report program ended.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// Runs `program` with `arguments` in `environment`; code -1 when it did not end by itself in
// two minutes.
Outcome runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);

// Runs the built zepra-report with `arguments`, as a scheduled job runs it.
Outcome zepraReport(const QStringList& arguments,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace clitest
