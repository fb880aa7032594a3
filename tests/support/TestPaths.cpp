#include "TestPaths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QString sourceFile(const QString& relative)
{
    return QDir(QStringLiteral(ZEPRA_SOURCE_DIR)).filePath(relative);
}

QString builtFile(const QString& fileName)
{
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QDir(QFileInfo(self).absolutePath()).filePath(fileName);
}

} // namespace testsupport
