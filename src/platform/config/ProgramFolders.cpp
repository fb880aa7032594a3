#include "ProgramFolders.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// ZEPRA_LIBDIR_FROM_BINDIR and ZEPRA_DATADIR_FROM_BINDIR: the install layout seen from the
// programs' folder, set by the build from its install rules.

namespace config {

ProgramFolders programFoldersOf(const QString& programFolder)
{
    const QDir bin(programFolder);
    const QString library = QDir::cleanPath(bin.filePath(QStringLiteral(ZEPRA_LIBDIR_FROM_BINDIR)));
    ProgramFolders folders;
    folders.installed = QFileInfo::exists(QDir(library).filePath(QStringLiteral("libr212.so")));
    folders.library = folders.installed ? library : programFolder;
    folders.data = folders.installed ? QDir::cleanPath(bin.filePath(QStringLiteral(ZEPRA_DATADIR_FROM_BINDIR)))
                                     : programFolder;
    return folders;
}

ProgramFolders programFolders()
{
    return programFoldersOf(QCoreApplication::applicationDirPath());
}

} // namespace config
