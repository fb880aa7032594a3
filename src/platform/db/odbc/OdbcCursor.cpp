#include "OdbcCursor.h"
#include "../DbError.h"
#include <QDate>

namespace db::odbc {

namespace {

constexpr SQLULEN kBlockRows = 256;
constexpr SQLULEN kMaxBoundChars = 4000;   // longer texts are read whole, row by row
constexpr SQLULEN kMaxBoundBytes = 8000;
constexpr SQLLEN kChunkBytes = 64 * 1024;
const QDate kEpoch(1970, 1, 1);

FieldType fieldType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
        return FieldType::Integer;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        // Oracle's NUMBER columns come as decimals; the engine reads them as floats.
        return FieldType::Float;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// A date-time as the engine's day count: whole days since 1970-01-01 plus the time of day.
double dayCount(const SQL_TIMESTAMP_STRUCT& t)
{
    const qint64 days = kEpoch.daysTo(QDate(t.year, t.month, t.day));
    const double seconds = t.hour * 3600.0 + t.minute * 60.0 + t.second + std::round(t.fraction / 1e9);
    return double(days) + seconds / 86400.0;
}

} // namespace

OdbcCursor::OdbcCursor(std::shared_ptr<ConnectionState> state, Handle stmt, ParamBuffers params)
    : state_(std::move(state)), stmt_(std::move(stmt)), params_(std::move(params))
{
    describe();
    if (blocks_)
        bindBlock();
}

void OdbcCursor::describe()
{
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(stmt_.get(), &count)))
        fail("SQLNumResultCols");
    blocks_ = true;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(stmt_.get(), i, name, SQLSMALLINT(std::size(name)), &nameLength, &sqlType,
                                           &size, &digits, &nullable)))
            fail("SQLDescribeCol");
        const int length = std::min<int>(nameLength, int(std::size(name)) - 1);
        const FieldType type = fieldType(sqlType);
        fields_.push_back({QString::fromUtf16(reinterpret_cast<const char16_t*>(name), length), type});

        Column c;
        switch (type) {
        case FieldType::Integer:
            c = {Read::Integer, SQL_C_SBIGINT, SQLLEN(sizeof(SQLBIGINT)), {}, {}};
            break;
        case FieldType::Float:
            // NUMBER(16..18) without decimals (large ids) as 64-bit integers, where a double
            // would lose their last digits; wider ones no integer holds.
            if ((sqlType == SQL_NUMERIC || sqlType == SQL_DECIMAL) && digits == 0 && size > 15 && size <= 18)
                c = {Read::WholeNumber, SQL_C_SBIGINT, SQLLEN(sizeof(SQLBIGINT)), {}, {}};
            else
                c = {Read::Float, SQL_C_DOUBLE, SQLLEN(sizeof(double)), {}, {}};
            break;
        case FieldType::DateTime:
            c = {Read::Date, SQL_C_TYPE_TIMESTAMP, SQLLEN(sizeof(SQL_TIMESTAMP_STRUCT)), {}, {}};
            break;
        case FieldType::Blob: {
            const bool bounded = sqlType != SQL_LONGVARBINARY && size > 0 && size <= kMaxBoundBytes;
            c = {Read::Binary, SQL_C_BINARY, bounded ? SQLLEN(size) : 0, {}, {}};
            break;
        }
        default: {
            const bool bounded = sqlType != SQL_LONGVARCHAR && sqlType != SQL_WLONGVARCHAR && size > 0
                && size <= kMaxBoundChars;
            // A character may take two UTF-16 units; one more for the terminator.
            c = {Read::Text, SQL_C_WCHAR, bounded ? SQLLEN((2 * size + 1) * sizeof(SQLWCHAR)) : 0, {}, {}};
            break;
        }
        }
        blocks_ = blocks_ && c.width > 0;
        columns_.push_back(std::move(c));
    }
}

void OdbcCursor::bindBlock()
{
    SQLHSTMT st = stmt_.get();
    rowStatus_.assign(kBlockRows, SQL_ROW_NOROW);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(SQL_BIND_BY_COLUMN), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(kBlockRows), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &blockRows_, 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.data(), 0))) {
        // A driver without block cursors still reads row by row.
        blocks_ = false;
        SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(1), 0);
        return;
    }
    for (size_t i = 0; i < columns_.size(); ++i) {
        Column& c = columns_[i];
        c.data.resize(size_t(c.width) * kBlockRows);
        c.indicators.resize(kBlockRows);
        if (!SQL_SUCCEEDED(SQLBindCol(st, SQLUSMALLINT(i + 1), c.cType, c.data.data(), c.width, c.indicators.data())))
            fail("SQLBindCol");
    }
}

int OdbcCursor::fetch(RowStore& rows, int count)
{
    int fetched = 0;
    while (fetched < count && stmt_) {
        if (blocks_) {
            if (blockNext_ >= blockRows_ && !nextBlock())
                break;
            rows.appendRow();
            try {
                keepBound(rows, int(blockNext_++));
            } catch (...) {
                rows.dropLastRow();
                throw;
            }
        } else {
            const SQLRETURN rc = SQLFetch(stmt_.get());
            if (rc == SQL_NO_DATA) {
                finish();
                break;
            }
            if (!SQL_SUCCEEDED(rc))
                fail("SQLFetch");
            rows.appendRow();
            try {
                keepRead(rows);
            } catch (...) {
                rows.dropLastRow();
                throw;
            }
        }
        ++fetched;
    }
    return fetched;
}

bool OdbcCursor::nextBlock()
{
    blockRows_ = blockNext_ = 0;
    const SQLRETURN rc = SQLFetch(stmt_.get());
    if (rc == SQL_NO_DATA) {
        finish();
        return false;
    }
    if (!SQL_SUCCEEDED(rc))
        fail("SQLFetch");
    return blockRows_ > 0;
}

void OdbcCursor::keepBound(RowStore& rows, int row)
{
    if (rowStatus_[size_t(row)] == SQL_ROW_ERROR)
        fail("SQLFetch");
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        const SQLLEN indicator = c.indicators[size_t(row)];
        if (indicator == SQL_NULL_DATA)
            continue;
        const char* value = c.data.data() + size_t(row) * size_t(c.width);
        const int field = int(i);
        switch (c.read) {
        case Read::Integer:
            rows.setInteger(field, *reinterpret_cast<const SQLBIGINT*>(value));
            break;
        case Read::Float:
            rows.setFloat(field, *reinterpret_cast<const double*>(value));
            break;
        case Read::WholeNumber:
            rows.setWholeNumber(field, *reinterpret_cast<const SQLBIGINT*>(value));
            break;
        case Read::Date:
            rows.setDayCount(field, dayCount(*reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(value)));
            break;
        case Read::Text:
        case Read::Binary: {
            // A value longer than the size the driver gave for its column would be cut: refused.
            const SQLLEN room = c.read == Read::Text ? c.width - SQLLEN(sizeof(SQLWCHAR)) : c.width;
            if (indicator == SQL_NO_TOTAL || indicator > room)
                throw DbError(QStringLiteral("ORA-01406: fetched column value was truncated (%1)").arg(fields_[i].name));
            keepBytes(rows, field, c.read, value, indicator);
            break;
        }
        }
    }
}

void OdbcCursor::keepRead(RowStore& rows)
{
    SQLHSTMT st = stmt_.get();
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        const SQLUSMALLINT column = SQLUSMALLINT(i + 1);
        const int field = int(i);
        SQLLEN indicator = 0;
        switch (c.read) {
        case Read::Integer:
        case Read::WholeNumber: {
            SQLBIGINT v = 0;
            if (!SQL_SUCCEEDED(SQLGetData(st, column, c.cType, &v, sizeof v, &indicator)))
                fail("SQLGetData");
            if (indicator == SQL_NULL_DATA)
                continue;
            if (c.read == Read::Integer)
                rows.setInteger(field, v);
            else
                rows.setWholeNumber(field, v);
            continue;
        }
        case Read::Float: {
            double v = 0;
            if (!SQL_SUCCEEDED(SQLGetData(st, column, c.cType, &v, sizeof v, &indicator)))
                fail("SQLGetData");
            if (indicator != SQL_NULL_DATA)
                rows.setFloat(field, v);
            continue;
        }
        case Read::Date: {
            SQL_TIMESTAMP_STRUCT v{};
            if (!SQL_SUCCEEDED(SQLGetData(st, column, c.cType, &v, sizeof v, &indicator)))
                fail("SQLGetData");
            if (indicator != SQL_NULL_DATA)
                rows.setDayCount(field, dayCount(v));
            continue;
        }
        case Read::Text:
        case Read::Binary:
            break;
        }
        // A text or binary value comes in pieces until the driver has no more.
        const SQLLEN terminator = c.read == Read::Text ? SQLLEN(sizeof(SQLWCHAR)) : 0;
        chunk_.resize(size_t(kChunkBytes));
        std::vector<char> whole;
        bool null = false;
        for (;;) {
            const SQLRETURN rc = SQLGetData(st, column, c.cType, chunk_.data(), kChunkBytes, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                fail("SQLGetData");
            if (indicator == SQL_NULL_DATA) {
                null = true;
                break;
            }
            const bool more = indicator == SQL_NO_TOTAL || indicator > kChunkBytes - terminator;
            const SQLLEN got = more ? kChunkBytes - terminator : indicator;
            whole.insert(whole.end(), chunk_.data(), chunk_.data() + got);
            if (!more)
                break;
        }
        if (!null)
            keepBytes(rows, field, c.read, whole.data(), SQLLEN(whole.size()));
    }
}

void OdbcCursor::keepBytes(RowStore& rows, int field, Read read, const char* data, SQLLEN bytes)
{
    if (read == Read::Binary) {
        rows.setBlob(field, data, bytes);
        return;
    }
    const QStringView text(reinterpret_cast<const char16_t*>(data), bytes / qsizetype(sizeof(SQLWCHAR)));
    utf8_ = text.toUtf8();
    rows.setText(field, utf8_.constData(), utf8_.size());
}

void OdbcCursor::fail(const char* what)
{
    QString message = diagnostics(SQL_HANDLE_STMT, stmt_.get());
    if (message.isEmpty())
        message = QStringLiteral("ODBC %1 failed").arg(QLatin1String(what));
    message = state_ ? state_->secrets.scrub(message) : message;
    finish();
    throw DbError(message);
}

void OdbcCursor::finish()
{
    stmt_.reset();
}

} // namespace db::odbc
