#include "SpreadsheetExport.h"
#include "platform/db/CivilTime.h"
#include "ExportProgress.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/xlsx/StreamWorkbook.h"
#include <QDate>
#include <QLocale>
#include <stdexcept>
#include <vector>

namespace printing {
namespace {

constexpr double kDefaultWidth = 8.43;   // a new worksheet's column width, in characters

// Walks the query forward only, letting the rows go as it passes them; afterwards (rewind) a
// query that keeps its rows stands on its first row again, run anew when rows were let go, so
// the caller (a grid, a second export) reads it as before. A query its owner made unidirectional
// is left where the walk ended: its next reader rewinds it, and nothing runs it for no reader.
class ForwardWalk {
public:
    explicit ForwardWalk(db::Query& query) : query_(query), was_(query.uniDirectional())
    {
        query_.rewind();   // a closed query fails here
        query_.setUniDirectional(true);
    }
    ~ForwardWalk() { query_.setUniDirectional(was_); }

    void rewind()
    {
        query_.setUniDirectional(was_);
        if (!was_)
            query_.rewind();
    }

private:
    db::Query& query_;
    bool was_;
};

QString textOf(const QVariant& value) { return ui::QueryTableModel::displayText(value); }

// A date written alone in the module's short date format.
bool readDate(const QString& text, QDate& date)
{
    date = QDate::fromString(text, db::FormatSettings::shortDateFormat());
    return date.isValid();
}

} // namespace

QString cutTextsNotice(int cells)
{
    return QStringLiteral("%1 texto(s) com mais de %2 caracteres, o limite de uma célula, foram cortados.")
        .arg(cells)
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(xlsx::StreamWorkbook::kMaxText));
}

int writeWorkbookTypedByText(db::Query& query, const QString& path, int columns, QWidget* progressParent)
{
    if (columns == 0)
        columns = query.fieldCount();
    if (columns < 0 || columns > query.fieldCount())
        throw std::runtime_error(QStringLiteral("A exportação pede %1 colunas, mas a consulta tem %2.")
                                     .arg(columns)
                                     .arg(query.fieldCount())
                                     .toStdString());
    xlsx::StreamWorkbook book(path);
    const int sheet = book.addSheet();
    std::vector<double> widths(size_t(columns), kDefaultWidth);
    ExportProgress progress(progressParent, QStringLiteral("Exportando planilha"));
    ForwardWalk walk(query);
    int row = 1;
    for (; !query.eof(); query.next(), ++row) {
        if (row >= xlsx::StreamWorkbook::kMaxRows)
            throw std::runtime_error(QStringLiteral("A consulta passa de %1 linhas, o limite de uma planilha; "
                                                    "nada foi gravado.")
                                         .arg(xlsx::StreamWorkbook::kMaxRows - 1)
                                         .toStdString());
        // The titles go with the first row (rows are written in order: all of row 1 first).
        for (int i = 0; row == 1 && i < columns; ++i) {
            const QString title = query.fieldDefs()[size_t(i)].name;
            if (widths[size_t(i)] < title.size())
                widths[size_t(i)] = title.size() + 3;
            book.writeText(sheet, 0, i, title);
        }
        for (int i = 0; i < columns; ++i) {
            double& width = widths[size_t(i)];
            const QVariant value = query.field(i).asVariant();
            if (value.isNull())
                continue;   // an empty cell, whatever the field's type
            const QString text = textOf(value);
            if (width < text.size())
                width = text.size() + 10;
            double number = 0;
            QDate date;
            if (db::FormatSettings::textToFloat(text, number))
                book.writeNumber(sheet, row, i, number);
            else if (readDate(text, date))
                book.writeDateTime(sheet, row, i, db::civilDateTime(date));
            else
                book.writeText(sheet, row, i, text);
        }
        progress.row(row);
    }
    if (row > 1)
        for (int i = 0; i < columns; ++i)
            if (widths[size_t(i)] != kDefaultWidth)
                book.setColumnWidth(sheet, i, widths[size_t(i)]);
    walk.rewind();
    book.save();
    return book.cutTexts();
}

int writeWorkbookTypedByField(db::Query& query, const QString& path, WorkbookComponent& xls,
                              QWidget* progressParent, int rowsPerSheet)
{
    xls.fileName = path;
    ++xls.sheetCount;
    xlsx::StreamWorkbook book(path);
    const int fields = query.fieldCount();
    std::vector<db::FieldType> types;
    for (const db::FieldDef& f : query.fieldDefs())
        types.push_back(f.type);
    const auto startSheet = [&](int number) {
        const int sheet = book.addSheet(number == 1 ? QStringLiteral("Relatório")
                                                    : QStringLiteral("Relatório %1").arg(number));
        for (int c = 0; c < fields; ++c)
            book.writeText(sheet, 0, c, query.fieldDefs()[size_t(c)].name);
        return sheet;
    };
    int dataSheets = 1;
    int sheet = startSheet(dataSheets);
    ExportProgress progress(progressParent, QStringLiteral("Exportando planilha"));
    ForwardWalk walk(query);
    qint64 written = 0;
    int row = 0;
    for (; !query.eof(); query.next()) {
        if (++row == rowsPerSheet) {
            sheet = startSheet(++dataSheets);
            row = 1;
        }
        for (int c = 0; c < fields; ++c) {
            const db::Field field = query.field(c);
            // A missing value stays missing: a 0 would enter every sum and average, and the zero
            // date would show a sample never collected as collected in 1899.
            if (field.isNull())
                continue;
            switch (types[size_t(c)]) {
            case db::FieldType::Float:
            case db::FieldType::Integer:
                book.writeNumber(sheet, row, c, field.asFloat());
                break;
            case db::FieldType::DateTime:
                book.writeDateTime(sheet, row, c, field.asDateTime());
                break;
            default:
                book.writeText(sheet, row, c, textOf(field.asVariant()));
            }
        }
        progress.row(++written);
    }
    for (int i = dataSheets; i < dataSheets + xls.sheetCount - 1; ++i)
        book.addSheet(QStringLiteral("Sheet%1").arg(i + 1));
    walk.rewind();
    book.save();
    return book.cutTexts();
}

} // namespace printing
