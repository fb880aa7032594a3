#pragma once
#include <QDateTime>
#include <QString>
#include <memory>
#include <stdexcept>

namespace xlsx {

// A failure to write a workbook, with the library's reason.
class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An Office Open XML workbook (.xlsx) written in one pass, in bounded memory: sheets are added
// in order and each sheet's cells are written row by row (a row once left is never written
// again), the rows going to temporary files, not to memory. The file appears under its name
// only when save() completes; until then, and when the writer is dropped unsaved, any file of
// that name is left as it was. Dates are shown day/month/year, with the time when it has one.
class StreamWorkbook {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxText = 32767;   // the most characters (UTF-16 units) a cell holds

    explicit StreamWorkbook(const QString& path);
    ~StreamWorkbook();
    StreamWorkbook(const StreamWorkbook&) = delete;
    StreamWorkbook& operator=(const StreamWorkbook&) = delete;

    // Adds a sheet after the others; an empty name takes the next "SheetN". Returns its index.
    int addSheet(const QString& name = {});
    int sheetCount() const;

    // Any text is given back exactly by the readers; one longer than kMaxText is cut to it
    // and counted in cutTexts().
    void writeText(int sheet, int row, int column, const QString& text);
    void writeNumber(int sheet, int row, int column, double value);
    // An invalid date-time (a missing value) leaves the cell empty, as an empty text does.
    void writeDateTime(int sheet, int row, int column, const QDateTime& value);
    // The width of a column in characters.
    void setColumnWidth(int sheet, int column, double width);

    // The texts cut to a cell's limit so far.
    int cutTexts() const;

    // Writes the workbook and puts it in place of any file of the name. Throws XlsxError.
    void save();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace xlsx
