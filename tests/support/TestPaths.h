#pragma once
#include <QString>
#include <QtGlobal>

// Where the tests find the project's files, resolved as they run rather than written into each
// test program, so that a program compiles to the same object in every clone and ccache can
// reuse it.
namespace testsupport {

// A file of the source tree, by its path from the tree's root ("config/demo.ini").
QString sourceFile(const QString& relative);
// A program or library built into the folder of the running test program.
QString builtFile(const QString& fileName);

// Under CI (CI=true) every reader and service a test needs is installed by scripts/install-deps
// and started by scripts/test: a test that would skip itself elsewhere fails there instead.
inline bool underCi()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

} // namespace testsupport
