#include "Shots.h"
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

void keepShot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("R212_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace testsupport
