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

// Runs the built zepra-report with `arguments`, as a scheduled job runs it.
Outcome zepraReport(const QStringList& arguments,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace clitest
