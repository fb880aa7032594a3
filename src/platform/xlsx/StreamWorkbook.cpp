#include "StreamWorkbook.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <xlsxwriter.h>

namespace xlsx {
namespace {

constexpr int kMaxText = 32767;   // the most characters a cell holds

void check(lxw_error error, const char* what)
{
    if (error != LXW_NO_ERROR)
        throw XlsxError(std::string(what) + ": " + lxw_strerror(error));
}

} // namespace

struct StreamWorkbook::Impl {
    QString path;
    QString temporary;
    lxw_workbook* book = nullptr;
    std::vector<lxw_worksheet*> sheets;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;

    lxw_worksheet* sheet(int index) const
    {
        if (index < 0 || index >= int(sheets.size()))
            throw XlsxError("no such sheet");
        return sheets[size_t(index)];
    }

    void discard()
    {
        if (book) {
            workbook_close(book);   // frees it; writes the temporary file, which then goes
            book = nullptr;
        }
        if (!temporary.isEmpty())
            QFile::remove(temporary);
    }
};

StreamWorkbook::StreamWorkbook(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    // Written beside the target, so that the final rename never crosses file systems.
    const QFileInfo target(path);
    QTemporaryFile reserve(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
    if (!reserve.open())
        throw XlsxError(("cannot write in the folder of " + path + ": " + reserve.errorString()).toStdString());
    reserve.setAutoRemove(false);
    d->temporary = reserve.fileName();
    reserve.close();

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    d->book = workbook_new_opt(QFile::encodeName(d->temporary).constData(), &options);
    if (!d->book) {
        QFile::remove(d->temporary);
        throw XlsxError("cannot start a workbook");
    }
    d->date = workbook_add_format(d->book);
    format_set_num_format(d->date, "dd/mm/yyyy");
    d->dateTime = workbook_add_format(d->book);
    format_set_num_format(d->dateTime, "dd/mm/yyyy hh:mm:ss");
}

StreamWorkbook::~StreamWorkbook()
{
    d->discard();
}

int StreamWorkbook::addSheet(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(d->book, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet)
        throw XlsxError(("invalid sheet name: " + name).toStdString());
    d->sheets.push_back(sheet);
    return int(d->sheets.size()) - 1;
}

int StreamWorkbook::sheetCount() const { return int(d->sheets.size()); }

void StreamWorkbook::writeText(int sheet, int row, int column, const QString& text)
{
    const QByteArray utf8 = (text.size() > kMaxText ? text.left(kMaxText) : text).toUtf8();
    check(worksheet_write_string(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr),
          "write text");
}

void StreamWorkbook::writeNumber(int sheet, int row, int column, double value)
{
    check(worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), value, nullptr), "write number");
}

void StreamWorkbook::writeDateTime(int sheet, int row, int column, const QDateTime& value)
{
    if (!value.isValid()) {   // the zero date
        check(worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), 0, d->date), "write date");
        return;
    }
    const QTime t = value.time();
    lxw_datetime dt{value.date().year(), value.date().month(), value.date().day(), t.hour(), t.minute(),
                    t.second() + t.msec() / 1000.0};
    lxw_format* format = t == QTime(0, 0) ? d->date : d->dateTime;
    check(worksheet_write_datetime(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), &dt, format), "write date");
}

void StreamWorkbook::setColumnWidth(int sheet, int column, double width)
{
    check(worksheet_set_column(d->sheet(sheet), lxw_col_t(column), lxw_col_t(column), width, nullptr), "column width");
}

void StreamWorkbook::save()
{
    lxw_workbook* book = d->book;
    d->book = nullptr;
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(d->temporary);
        check(closed, "save");
    }
    // rename() replaces the target in one step: readers see the old file or the new one.
    if (std::rename(QFile::encodeName(d->temporary).constData(), QFile::encodeName(d->path).constData()) != 0) {
        const std::string why = std::strerror(errno);
        QFile::remove(d->temporary);
        throw XlsxError("cannot write " + d->path.toStdString() + ": " + why);
    }
    d->temporary.clear();
}

} // namespace xlsx
