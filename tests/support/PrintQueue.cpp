#include "PrintQueue.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QThread>

namespace testsupport {
namespace {

QString output(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

PrintQueue PrintQueue::fromEnvironment()
{
    PrintQueue queue;
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        return queue;
    queue.name = qEnvironmentVariable("ZEPRA_PRINT_QUEUE");
    queue.folder = qEnvironmentVariable("ZEPRA_PRINT_OUT");
    if (queue.folder.isEmpty())
        queue.name.clear();
    return queue;
}


QStringList PrintQueue::jobs() const
{
    QStringList files;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files << f.absoluteFilePath();
    return files;
}

QString PrintQueue::nextJob(const QStringList& before, int seconds) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        for (const QString& file : jobs()) {
            if (before.contains(file))
                continue;
            const qint64 size = QFileInfo(file).size();
            QThread::msleep(500);
            if (size > 0 && QFileInfo(file).size() == size && !pdfInfo(file, QStringLiteral("Pages")).isEmpty())
                return file;
        }
        QThread::msleep(200);
    }
    return {};
}

std::unique_ptr<QLockFile> PrintQueue::lock() const
{
    auto file = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("../tests.lock")));
    file->setStaleLockTime(0);
    if (!file->tryLock(300000))
        return nullptr;
    return file;
}

bool PrintQueue::run(const QString& command) const
{
    QProcess p;
    p.start(command, {name});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString pdfInfo(const QString& file, const QString& field)
{
    for (const QString& line : output(QStringLiteral("pdfinfo"), {file}).split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

QString pdfPagesText(const QString& file, int first, int last)
{
    return output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(first),
                                                QStringLiteral("-l"), QString::number(last), file, QStringLiteral("-")});
}

} // namespace testsupport
