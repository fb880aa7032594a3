#include "WorkbookCells.h"
#include <QProcess>

namespace testsupport {

QMap<QString, QString> workbookCells(const QString& file)
{
    // Debian's python3 with python3-openpyxl (scripts/install-deps), not whatever is first on PATH.
    static const char* const script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        fmt = '' if c.data_type == 's' else '\t' + c.number_format
        sys.stdout.write(c.coordinate + '\x1f' + repr(c.value) + fmt + '\x1e')
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), file});
    QMap<QString, QString> cells;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        cells[QStringLiteral("error")] = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return cells;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& entry : out.split(QChar(0x1e), Qt::SkipEmptyParts)) {
        const qsizetype sep = entry.indexOf(QChar(0x1f));
        cells[entry.left(sep)] = entry.mid(sep + 1);
    }
    return cells;
}

} // namespace testsupport
