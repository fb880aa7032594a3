#include "WorkbookReader.h"
#include <QDate>
#include <QProcess>
#include <QXmlStreamReader>
#include <cmath>
#include <set>

namespace printingtest {
namespace {

QByteArray member(const QString& path, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// The style indexes whose number format shows a date.
std::set<int> dateStyles(const QByteArray& styles)
{
    std::set<int> dateFormats{14, 15, 16, 17, 22};
    std::set<int> out;
    QXmlStreamReader xml(styles);
    bool inCellXfs = false;
    int index = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt")) {
            const QString code = xml.attributes().value(QLatin1String("formatCode")).toString().toLower();
            if (code.contains(QLatin1Char('d')) && code.contains(QLatin1Char('y')))
                dateFormats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        } else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
            if (dateFormats.count(xml.attributes().value(QLatin1String("numFmtId")).toInt()))
                out.insert(index);
            ++index;
        }
    }
    return out;
}

} // namespace

bool archiveIntact(const QString& path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), path});
    return unzip.waitForFinished(60000) && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
}

QList<Sheet> readWorkbook(const QString& path)
{
    QList<Sheet> sheets;
    QXmlStreamReader book(member(path, QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd()) {
        book.readNext();
        if (book.isStartElement() && book.name() == QLatin1String("sheet"))
            sheets.append(Sheet{book.attributes().value(QLatin1String("name")).toString(), {}, {}});
    }
    const std::set<int> dates = dateStyles(member(path, QStringLiteral("xl/styles.xml")));
    for (int i = 0; i < sheets.size(); ++i) {
        QXmlStreamReader xml(member(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1)));
        QString ref, type;
        int style = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("col")) {
                const int first = xml.attributes().value(QLatin1String("min")).toInt() - 1;
                const int last = xml.attributes().value(QLatin1String("max")).toInt() - 1;
                // The file holds (characters * 7 + 5) / 7, in 1/256 steps, for the default font.
                const double stored = xml.attributes().value(QLatin1String("width")).toDouble();
                const double shown = std::round((stored * 7 - 5) / 7 * 100) / 100;
                for (int c = first; c <= last; ++c)
                    sheets[i].widths[c] = shown;
            } else if (xml.name() == QLatin1String("c")) {
                ref = xml.attributes().value(QLatin1String("r")).toString();
                type = xml.attributes().value(QLatin1String("t")).toString();
                style = xml.attributes().value(QLatin1String("s")).toInt();
                if (type == QLatin1String("inlineStr"))
                    sheets[i].cells[ref] = text(QString());
            } else if (xml.name() == QLatin1String("v")) {
                const QString v = xml.readElementText();
                sheets[i].cells[ref] = type == QLatin1String("str") ? text(v) : number(v.toDouble(), dates.count(style) > 0);
            } else if (xml.name() == QLatin1String("t")) {
                sheets[i].cells[ref] = text(xml.readElementText());
            }
        }
    }
    return sheets;
}

CellValue number(double value, bool date) { return CellValue{CellValue::Kind::Number, value, {}, date}; }

CellValue text(const QString& value) { return CellValue{CellValue::Kind::Text, 0, value, false}; }

double serial(int year, int month, int day) { return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day))); }

} // namespace printingtest
