#include "StreamWorkbook.h"
#include "ZipWriter.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>
#include <algorithm>
#include <unistd.h>

namespace xlsx {
namespace {

// Styles 1 and 2 are the date and the date-and-time formats of styles.xml (cellXfs).
constexpr const char* kDateStyle = " s=\"1\"";
constexpr const char* kDateTimeStyle = " s=\"2\"";

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void appendCodeEscape(std::string& out, char16_t unit)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, "_x%04X_", unsigned(unit));
    out += escape;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "_x" and four hexadecimal digits and "_" at `at`: a reader would take it for an escape.
bool looksLikeEscape(const QString& text, qsizetype at)
{
    if (at + 7 > text.size() || text[at + 1] != u'x' || text[at + 6] != u'_')
        return false;
    for (qsizetype i = at + 2; i < at + 6; ++i)
        if (!isHex(text[i]))
            return false;
    return true;
}

// Text as XML character data that every reader gives back exactly: markup escaped; a carriage
// return as a character reference (a raw one reads as a line feed); what XML cannot carry at
// all (control characters, U+FFFE, U+FFFF, a lone surrogate) as the spreadsheet's own _xHHHH_
// escape, and an underscore that would start such an escape escaped itself (_x005F_).
void appendEscaped(std::string& out, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
            continue;
        }
        switch (c) {
        case u'&': out += "&amp;"; break;
        case u'<': out += "&lt;"; break;
        case u'>': out += "&gt;"; break;
        case u'"': out += "&quot;"; break;
        case u'\r': out += "&#13;"; break;
        case u'_':
            if (looksLikeEscape(text, i))
                out += "_x005F_";
            else
                out += '_';
            break;
        default:
            if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
                appendCodeEscape(out, c);
            else
                appendUtf8(out, c);
        }
    }
}

void appendColumnName(std::string& out, int column)
{
    char letters[4];
    int n = 0;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        out += letters[--n];
}

// The shortest text that reads back as the same number; a whole number as an integer, never in
// exponent form (1e+05), which some readers take for a fraction.
void appendNumber(std::string& out, double value)
{
    std::array<char, 400> digits;
    if (value == 0) {
        out += '0';   // also -0
        return;
    }
    const bool whole = std::trunc(value) == value && std::fabs(value) < 1e21;
    const auto result = whole ? std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed)
                              : std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

void appendInt(std::string& out, long long value)
{
    std::array<char, 24> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

// The day count a spreadsheet keeps for a date and time (1900 date system).
double serialOf(const QDateTime& value)
{
    static const QDate epoch(1899, 12, 30);
    const QTime t = value.time();
    return double(epoch.daysTo(value.date())) + (t.msecsSinceStartOfDay() / 86400000.0);
}

} // namespace

struct StreamWorkbook::Impl {
    struct Sheet {
        QString name;
        std::FILE* rows = nullptr;   // the sheetData, written as the rows come
        int row = -1;                // the open row; -1 before the first
        int column = -1;             // the last column written in the open row
        std::map<int, double> widths;
        std::string buffer;          // XML not yet in the file
    };

    QString path;
    std::vector<Sheet> sheets;
    int cutTexts = 0;

    ~Impl()
    {
        for (Sheet& s : sheets)
            if (s.rows)
                std::fclose(s.rows);
    }

    Sheet& sheet(int index)
    {
        if (index < 0 || index >= int(sheets.size()))
            throw XlsxError("no such sheet");
        return sheets[size_t(index)];
    }

    static void flush(Sheet& s)
    {
        if (!s.buffer.empty() && std::fwrite(s.buffer.data(), 1, s.buffer.size(), s.rows) != s.buffer.size())
            throw XlsxError(std::string("cannot write a temporary file: ") + std::strerror(errno));
        s.buffer.clear();
    }

    // Starts the cell's element in the sheet's buffer, its row opened (rows and cells only go
    // forward); returns the buffer for the rest of the cell.
    std::string& open(int index, int row, int column, const char* attributes)
    {
        Sheet& s = sheet(index);
        if (s.buffer.size() > (1u << 20))
            flush(s);
        std::string& buffer = s.buffer;
        if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
            throw XlsxError("cell outside a worksheet");
        if (row < s.row || (row == s.row && column <= s.column))
            throw XlsxError("cells are written row by row, left to right");
        if (row != s.row) {
            if (s.row >= 0)
                buffer += "</row>";
            buffer += "<row r=\"";
            appendInt(buffer, row + 1);
            buffer += "\">";
            s.row = row;
        }
        s.column = column;
        buffer += "<c r=\"";
        appendColumnName(buffer, column);
        appendInt(buffer, row + 1);
        buffer += '"';
        buffer += attributes;
        buffer += '>';
        return buffer;
    }
};

StreamWorkbook::StreamWorkbook(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw XlsxError(("no folder for " + path).toStdString());
}

StreamWorkbook::~StreamWorkbook() = default;

int StreamWorkbook::addSheet(const QString& name)
{
    Impl::Sheet sheet;
    sheet.name = name.isEmpty() ? QStringLiteral("Sheet%1").arg(d->sheets.size() + 1) : name;
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (sheet.name.size() > 31 || std::any_of(sheet.name.begin(), sheet.name.end(),
                                              [](QChar c) { return forbidden.contains(c); }))
        throw XlsxError(("invalid sheet name: " + sheet.name).toStdString());
    for (const Impl::Sheet& other : d->sheets)
        if (other.name.compare(sheet.name, Qt::CaseInsensitive) == 0)
            throw XlsxError(("sheet name used twice: " + sheet.name).toStdString());
    sheet.rows = std::tmpfile();
    if (!sheet.rows)
        throw XlsxError(std::string("cannot make a temporary file: ") + std::strerror(errno));
    d->sheets.push_back(sheet);
    return int(d->sheets.size()) - 1;
}

int StreamWorkbook::sheetCount() const { return int(d->sheets.size()); }

void StreamWorkbook::writeText(int sheet, int row, int column, const QString& text)
{
    QString kept = text;
    if (kept.size() > kMaxText) {
        // Cut between characters, never inside a surrogate pair.
        kept.truncate(QChar::isLowSurrogate(text[kMaxText].unicode()) && QChar::isHighSurrogate(text[kMaxText - 1].unicode())
                          ? kMaxText - 1
                          : kMaxText);
        ++d->cutTexts;
    }
    if (kept.isEmpty())
        return;   // an empty text is an empty cell
    std::string& out = d->open(sheet, row, column, " t=\"inlineStr\"");
    const bool spaces = kept.front().isSpace() || kept.back().isSpace();
    out += spaces ? "<is><t xml:space=\"preserve\">" : "<is><t>";
    appendEscaped(out, kept);
    out += "</t></is></c>";
}

int StreamWorkbook::cutTexts() const { return d->cutTexts; }

void StreamWorkbook::writeNumber(int sheet, int row, int column, double value)
{
    if (!std::isfinite(value))
        throw XlsxError("a spreadsheet cell cannot hold an infinite number");
    std::string& out = d->open(sheet, row, column, "");
    out += "<v>";
    appendNumber(out, value);
    out += "</v></c>";
}

void StreamWorkbook::writeDateTime(int sheet, int row, int column, const QDateTime& value)
{
    if (!value.isValid())
        return;   // no date is an empty cell: the zero date would read as 30/12/1899
    const bool withTime = value.time() != QTime(0, 0);
    std::string& out = d->open(sheet, row, column, withTime ? kDateTimeStyle : kDateStyle);
    out += "<v>";
    appendNumber(out, serialOf(value));
    out += "</v></c>";
}

void StreamWorkbook::setColumnWidth(int sheet, int column, double width)
{
    if (column < 0 || column >= kMaxColumns)
        throw XlsxError("column outside a worksheet");
    d->sheet(sheet).widths[column] = width;
}

void StreamWorkbook::save()
{
    // Written beside the target and renamed over it in one step: readers see the old file or
    // the new one, and a failure leaves the old one.
    const QFileInfo target(d->path);
    QTemporaryFile temporary(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
    if (!temporary.open())
        throw XlsxError(("cannot write in the folder of " + d->path + ": " + temporary.errorString()).toStdString());
    std::FILE* file = fdopen(dup(temporary.handle()), "w+b");
    if (!file)
        throw XlsxError(std::string("cannot write the workbook: ") + std::strerror(errno));
    struct Close {
        std::FILE* f;
        ~Close() { std::fclose(f); }
    } close{file};

    ZipWriter zip(file);
    std::string part;
    const auto add = [&](const QString& name, const std::string& text) {
        zip.begin(name);
        zip.write(text.data(), text.size());
        zip.end();
    };

    const size_t count = d->sheets.size();
    part = kXmlHead;
    part += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    for (size_t i = 0; i < count; ++i) {
        part += "<Override PartName=\"/xl/worksheets/sheet";
        appendInt(part, static_cast<long long>(i + 1));
        part += ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    part += "</Types>";
    add(QStringLiteral("[Content_Types].xml"), part);

    part = kXmlHead;
    part += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"xl/workbook.xml\"/></Relationships>";
    add(QStringLiteral("_rels/.rels"), part);

    part = kXmlHead;
    part += "<workbook xmlns=\"";
    part += kMainNs;
    part += "\" xmlns:r=\"";
    part += kRelNs;
    part += "\"><sheets>";
    for (size_t i = 0; i < count; ++i) {
        part += "<sheet name=\"";
        appendEscaped(part, d->sheets[i].name);
        part += "\" sheetId=\"";
        appendInt(part, static_cast<long long>(i + 1));
        part += "\" r:id=\"rId";
        appendInt(part, static_cast<long long>(i + 1));
        part += "\"/>";
    }
    part += "</sheets></workbook>";
    add(QStringLiteral("xl/workbook.xml"), part);

    part = kXmlHead;
    part += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (size_t i = 0; i <= count; ++i) {
        part += "<Relationship Id=\"rId";
        appendInt(part, static_cast<long long>(i + 1));
        if (i < count) {
            part += "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                    "Target=\"worksheets/sheet";
            appendInt(part, static_cast<long long>(i + 1));
            part += ".xml\"/>";
        } else {
            part += "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                    "Target=\"styles.xml\"/>";
        }
    }
    part += "</Relationships>";
    add(QStringLiteral("xl/_rels/workbook.xml.rels"), part);

    part = kXmlHead;
    part += "<styleSheet xmlns=\"";
    part += kMainNs;
    part += "\">"
            "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
            "<numFmt numFmtId=\"165\" formatCode=\"dd/mm/yyyy hh:mm:ss\"/></numFmts>"
            "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
            "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
            "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
            "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
            "</styleSheet>";
    add(QStringLiteral("xl/styles.xml"), part);

    std::vector<char> chunk(1 << 20);
    for (size_t i = 0; i < count; ++i) {
        Impl::Sheet& s = d->sheets[i];
        if (s.row >= 0)
            s.buffer += "</row>";
        Impl::flush(s);
        part = kXmlHead;
        part += "<worksheet xmlns=\"";
        part += kMainNs;
        part += "\">";
        if (!s.widths.empty()) {
            part += "<cols>";
            for (const auto& [column, width] : s.widths) {
                // Stored as the application stores it: characters of the default font plus padding.
                const double stored = std::trunc((width * 7 + 5) / 7 * 256) / 256;
                part += "<col min=\"";
                appendInt(part, column + 1);
                part += "\" max=\"";
                appendInt(part, column + 1);
                part += "\" width=\"";
                appendNumber(part, stored);
                part += "\" customWidth=\"1\"/>";
            }
            part += "</cols>";
        }
        part += s.row >= 0 ? "<sheetData>" : "<sheetData/>";
        zip.begin(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1));
        zip.write(part.data(), part.size());
        std::rewind(s.rows);
        for (size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), s.rows)) > 0;)
            zip.write(chunk.data(), n);
        if (std::ferror(s.rows))
            throw XlsxError("cannot read back a temporary file");
        const char* close = s.row >= 0 ? "</sheetData></worksheet>" : "</worksheet>";
        zip.write(close, std::strlen(close));
        zip.end();
    }
    zip.finish();
    if (std::fflush(file) != 0 || fsync(fileno(file)) != 0)
        throw XlsxError(std::string("cannot write the workbook: ") + std::strerror(errno));
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                             | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(d->path).constData()) != 0)
        throw XlsxError("cannot write " + d->path.toStdString() + ": " + std::strerror(errno));
    temporary.setAutoRemove(false);
}

} // namespace xlsx
