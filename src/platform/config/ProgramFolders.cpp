#include "ProgramFolders.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// ZEPRA_LIBDIR_FROM_BINDIR and ZEPRA_DATADIR_FROM_BINDIR: the install layout seen from the
// programs' folder, set by the build from its install rules.

namespace config {

namespace {
QString fromProgram(const char* relative)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(relative)));
}
} // namespace

bool installedLayout()
{
    return QFileInfo::exists(QDir(fromProgram(ZEPRA_LIBDIR_FROM_BINDIR)).filePath(QStringLiteral("libr212.so")));
}

QString programLibraryFolder()
{
    return installedLayout() ? fromProgram(ZEPRA_LIBDIR_FROM_BINDIR) : QCoreApplication::applicationDirPath();
}

QString programDataFolder()
{
    return installedLayout() ? fromProgram(ZEPRA_DATADIR_FROM_BINDIR) : QCoreApplication::applicationDirPath();
}

} // namespace config
