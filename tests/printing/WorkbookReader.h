#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

namespace printingtest {

// A cell as the file holds it: a number (with whether its style is a date format) or a text.
struct CellValue {
    enum class Kind { Number, Text } kind = Kind::Text;
    double number = 0;
    QString text;
    bool dateStyle = false;
    bool operator==(const CellValue&) const = default;
};

inline void PrintTo(const CellValue& c, std::ostream* os)
{
    if (c.kind == CellValue::Kind::Text)
        *os << "text \"" << c.text.toStdString() << '"';
    else
        *os << (c.dateStyle ? "date " : "number ") << c.number;
}

// One worksheet of an .xlsx file read back from its XML (unzip): cells by reference ("A1"; an
// empty text leaves no cell), and the widths of the columns given one, by 0-based column, in
// characters as the spreadsheet application shows them (the file adds a padding).
struct Sheet {
    QString name;
    QMap<QString, CellValue> cells;
    QMap<int, double> widths;
};

// Whether the file is a sound zip archive (every entry's checksum right).
bool archiveIntact(const QString& path);

// Every sheet of the workbook in order; empty when the file cannot be read.
QList<Sheet> readWorkbook(const QString& path);

CellValue number(double value, bool date = false);
CellValue text(const QString& value);
// The day count a spreadsheet stores for a date.
double serial(int year, int month, int day);

} // namespace printingtest
