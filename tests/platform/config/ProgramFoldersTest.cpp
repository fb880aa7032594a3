// The folders a program finds its files in, in a build tree and in an installed (or unpacked)
// layout, wherever that lies.
#include "platform/config/ProgramFolders.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ProgramFolders, AreBesideTheProgramInABuildTreeAndFoundFromItWhenInstalled)
{
    const QString lib = QDir::cleanPath(QStringLiteral("usr/bin/" ZEPRA_LIBDIR_FROM_BINDIR));
    ASSERT_TRUE(lib.startsWith(QStringLiteral("usr/lib/"))) << lib.toStdString();
    struct Case {
        const char* name;
        QString bin;       // the program's folder, under the temporary root
        QString module;    // where libr212.so lies, empty for nowhere
        bool installed;
        QString library, data;
    } cases[] = {
        {"build tree", QStringLiteral("build/bin"), QStringLiteral("build/bin"), false, QStringLiteral("build/bin"),
         QStringLiteral("build/bin")},
        {"unpacked package", QStringLiteral("usr/bin"), lib, true, lib, QStringLiteral("usr/share/zepra")},
        // A program copied alone: the module is looked for beside it, where the error names it.
        {"program alone", QStringLiteral("opt/bin"), QString(), false, QStringLiteral("opt/bin"),
         QStringLiteral("opt/bin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QDir top(root.path());
        ASSERT_TRUE(top.mkpath(c.bin));
        if (!c.module.isEmpty()) {
            ASSERT_TRUE(top.mkpath(c.module));
            QFile module(top.filePath(c.module + QStringLiteral("/libr212.so")));
            ASSERT_TRUE(module.open(QIODevice::WriteOnly));
        }
        const config::ProgramFolders folders = config::programFoldersOf(top.filePath(c.bin));
        EXPECT_EQ(folders.installed, c.installed);
        EXPECT_EQ(folders.library, top.filePath(c.library));
        EXPECT_EQ(folders.data, top.filePath(c.data));
    }
}

} // namespace
