#include "WorkbookCells.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {
namespace {

// Debian's python3 with python3-openpyxl (scripts/install-deps), not whatever is first on PATH.
bool runPython(const char* script, const QString& file, QByteArray& out, QString& error)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), file});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return false;
    }
    out = p.readAllStandardOutput();
    return true;
}

// RFC 4180 records, each a list of its fields.
QList<QStringList> csvRecords(const QString& csv)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false, atStart = true;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && atStart) {
            quoted = true;
            atStart = false;
        } else if (c == u',') {
            record << field;
            field.clear();
            atStart = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < csv.size() && csv[i + 1] == u'\n')
                ++i;
            record << field;
            records << record;
            record.clear();
            field.clear();
            atStart = true;
        } else {
            field += c;
            atStart = false;
        }
    }
    if (!record.isEmpty() || !field.isEmpty()) {   // a last record without a line end
        record << field;
        records << record;
    }
    return records;
}

} // namespace

QMap<QString, QString> workbookCells(const QString& file)
{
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
    QMap<QString, QString> cells;
    QByteArray out;
    QString error;
    if (!runPython(script, file, out, error)) {
        cells[QStringLiteral("error")] = error;
        return cells;
    }
    for (const QString& entry : QString::fromUtf8(out).split(QChar(0x1e), Qt::SkipEmptyParts)) {
        const qsizetype sep = entry.indexOf(QChar(0x1f));
        cells[entry.left(sep)] = entry.mid(sep + 1);
    }
    return cells;
}

QStringList workbookTexts(const QString& file, QString& error)
{
    // Each text goes out as the hexadecimal of its UTF-16 code units, lone surrogates included.
    static const char* const script = R"(
import sys, zipfile, xml.etree.ElementTree as ET, openpyxl
from openpyxl.utils.escape import unescape
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in z.namelist():
        if name.endswith('.xml') or name.endswith('.rels'):
            try:
                ET.fromstring(z.read(name))
            except ET.ParseError as e:
                sys.exit(name + ': ' + str(e))
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for (value,) in ws.iter_rows(min_col=1, max_col=1, values_only=True):
    text = '' if value is None else unescape(str(value))
    sys.stdout.write(text.encode('utf-16-be', 'surrogatepass').hex() + '\n')
)";
    QByteArray out;
    if (!runPython(script, file, out, error))
        return {};
    QList<QByteArray> lines = out.split('\n');
    lines.removeLast();   // after the last line's end
    QStringList texts;
    for (const QByteArray& line : lines) {
        const QByteArray units = QByteArray::fromHex(line);
        QString text;
        for (qsizetype i = 0; i + 1 < units.size(); i += 2)
            text += QChar(char16_t((uchar(units[i]) << 8) | uchar(units[i + 1])));
        texts << text;
    }
    return texts;
}

bool calcInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(); }

QList<QList<QStringList>> calcSheets(const QStringList& files, QString& error)
{
    QTemporaryDir out;
    QTemporaryDir profile;   // a profile of its own, so a running LibreOffice does not take the job
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("soffice")),
            QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                        QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                        out.path()}
                + files);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return {};
    }
    QList<QList<QStringList>> sheets;
    for (const QString& file : files) {
        QFile csv(QDir(out.path()).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".csv")));
        if (!csv.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("LibreOffice wrote no CSV for %1: ").arg(file) + QString::fromUtf8(p.readAllStandardOutput());
            return {};
        }
        sheets << csvRecords(QString::fromUtf8(csv.readAll()));
    }
    return sheets;
}

QStringList calcTexts(const QString& file, QString& error)
{
    const QList<QList<QStringList>> sheets = calcSheets({file}, error);
    QStringList column;
    for (const QStringList& record : sheets.value(0))
        column << record.value(0);
    return column;
}


} // namespace testsupport
