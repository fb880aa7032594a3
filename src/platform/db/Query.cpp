#include "Query.h"
#include "CivilTime.h"
#include "Database.h"
#include "DbError.h"
#include "Driver.h"
#include "FormatSettings.h"
#include "ParamParser.h"
#include <cmath>
#include <limits>

namespace db {

namespace {

// A value read as another type, for the values not already kept as that type (a text read as a
// number, a date as text, a cached edit...).
QString stringOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
        return FormatSettings::floatToText(v.toDouble());
    case QMetaType::QDateTime:
        return FormatSettings::dateTimeToText(v.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

double floatOf(const QVariant& v)
{
    if (v.isNull())
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toDouble();
    case QMetaType::QDateTime:
        return toDayCount(v.toDateTime());
    default: {
        double d = 0;
        if (!FormatSettings::textToFloat(v.toString(), d))
            throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
    }
    }
}

qint32 integerOf(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return static_cast<qint32>(v.toLongLong());
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint32>(std::llround(v.toDouble()));
    bool ok = false;
    const qint32 i = v.toString().trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
    return i;
}

QDateTime dateTimeOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        // A computed date (SYSDATE, TRUNC(date)) arrives as the engine's day count.
        return fromDayCount(v.toDouble());
    default: {
        const QDateTime dt = civilFromString(v.toString(), FormatSettings::shortDateFormat());
        if (!dt.isValid())
            throw DbError(QStringLiteral("'%1' is not a valid date").arg(v.toString()));
        return dt;
    }
    }
}

} // namespace

// ---- Field ---------------------------------------------------------------------------------
// The common readings go straight to the kept cell; the others through the value's QVariant.

const QString& Field::name() const { return q_->fields_.at(index_).name; }
FieldType Field::type() const { return q_->fields_.at(index_).type; }

QVariant Field::value() const
{
    return kind() == CellKind::Null ? QVariant() : q_->current_.variant(index_);
}

bool Field::isNull() const
{
    const CellKind k = kind();
    return k == CellKind::Null || (k == CellKind::Edited && value().isNull());
}

QVariant Field::asVariant() const { return value(); }

QString Field::asString() const
{
    switch (kind()) {
    case CellKind::Null:
        return {};
    case CellKind::Text:
    case CellKind::AsciiText:
        return q_->current_.text(index_);
    default:
        return stringOf(value());
    }
}

double Field::asFloat() const
{
    switch (kind()) {
    case CellKind::Null:
        return 0.0;
    case CellKind::Integer:
        return double(q_->current_.integer(index_));
    case CellKind::Float:
        return q_->current_.real(index_);
    default:
        return floatOf(value());
    }
}

qint32 Field::asInteger() const
{
    switch (kind()) {
    case CellKind::Null:
        return 0;
    case CellKind::Integer:
        return static_cast<qint32>(q_->current_.integer(index_));
    case CellKind::Float:
        return static_cast<qint32>(std::llround(q_->current_.real(index_)));
    default:
        return integerOf(value());
    }
}

QDateTime Field::asDateTime() const
{
    switch (kind()) {
    case CellKind::Null:
        return {};
    case CellKind::DayCount:
        return q_->current_.dateTime(index_);
    default:
        return dateTimeOf(value());
    }
}

// ---- Query ---------------------------------------------------------------------------------

Query::Query(const QString& databaseName) : databaseName_(databaseName) {}

Query::~Query()
{
    close();
}

QString Query::text() const { return lines_.join(QLatin1Char('\n')); }

void Query::textChanged()
{
    close();
    paramsParsed_ = false;
}

void Query::addLine(const QString& line)
{
    textChanged();
    lines_.append(line);
}

void Query::setText(const QString& text)
{
    textChanged();
    lines_ = text.split(QLatin1Char('\n'));
    for (QString& l : lines_)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
}

void Query::clear()
{
    textChanged();
    lines_.clear();
}

void Query::parseParams()
{
    if (paramsParsed_)
        return;
    // Values survive a text change for the names that remain.
    std::vector<Param> old = std::move(params_);
    params_.clear();
    for (const ParamPlace& place : findParamPlaces(text())) {
        bool seen = false;
        for (const Param& p : params_)
            if (p.name.compare(place.name, Qt::CaseInsensitive) == 0)
                seen = true;
        if (seen)
            continue;
        Param p;
        p.name = place.name;
        for (const Param& o : old)
            if (o.name.compare(place.name, Qt::CaseInsensitive) == 0) {
                p.type = o.type;
                p.value = o.value;
                p.bound = o.bound;
            }
        params_.push_back(std::move(p));
    }
    paramsParsed_ = true;
}

const std::vector<Param>& Query::params() const
{
    const_cast<Query*>(this)->parseParams();
    return params_;
}

Param& Query::paramByName(const QString& name)
{
    parseParams();
    for (Param& p : params_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Query::setString(const QString& name, const QString& value)
{
    Param& p = paramByName(name);
    p.type = ParamType::String;
    p.value = value;
    p.bound = true;
}

void Query::setFloat(const QString& name, double value)
{
    Param& p = paramByName(name);
    p.type = ParamType::Float;
    p.value = value;
    p.bound = true;
}

void Query::setDate(const QString& name, const QDateTime& value)
{
    Param& p = paramByName(name);
    p.type = ParamType::Date;
    p.value = value.isValid() ? QVariant(value) : QVariant();
    p.bound = true;
}

void Query::setNull(const QString& name, ParamType type)
{
    Param& p = paramByName(name);
    p.type = type;
    p.value = QVariant();
    p.bound = true;
}

std::vector<BindValue> Query::bindValues() const
{
    std::vector<BindValue> binds;
    for (const Param& p : params()) {
        if (!p.bound)
            throw DbError(QStringLiteral("No value for parameter '%1'").arg(p.name));
        binds.push_back({p.name.toLower(), p.type, p.value});
    }
    return binds;
}

Database& Query::database() const
{
    Database* d = Database::find(databaseName_);
    if (!d)
        throw DbError(QStringLiteral("Unknown database: %1").arg(databaseName_));
    return *d;
}

void Query::open()
{
    close();
    Database& d = database();
    const std::vector<BindValue> binds = bindValues();
    Connection& conn = d.connection();
    bool ok = false;
    const int rowset = d.param(QStringLiteral("ROWSET SIZE")).trimmed().toInt(&ok);
    rowsetSize_ = ok && rowset > 0 ? rowset : 20;

    cursor_ = conn.open(text(), binds);
    fields_ = cursor_->fields();
    rows_.reset(static_cast<int>(fields_.size()));
    db_ = &d;
    d.attach(this);
    open_ = true;
    try {
        fetchMore(rowsetSize_);
    } catch (...) {
        close();
        throw;
    }
    setCurrent(rows_.empty() ? -1 : 0);
    eof_ = rows_.empty();
    bof_ = true;
}

void Query::execute()
{
    close();
    Database& d = database();
    const std::vector<BindValue> binds = bindValues();
    d.connection().execute(text(), binds);
}

void Query::close()
{
    cursor_.reset();
    rows_.reset(0);
    fields_.clear();
    setCurrent(-1);
    eof_ = bof_ = true;
    open_ = false;
    rowsDropped_ = false;
    if (db_) {
        db_->detach(this);
        db_ = nullptr;
    }
}

bool Query::fetchMore(int wanted)
{
    if (!cursor_ || wanted <= 0)
        return false;
    const int fetched = cursor_->fetch(rows_, wanted);
    if (fetched < wanted)
        cursor_.reset();   // statement done: release it now
    return fetched > 0;
}

void Query::fetchAll()
{
    while (cursor_)
        fetchMore(rowsetSize_ * 50);
}

// Rows let go were rows: a unidirectional walk past its last rowset holds none, and is not empty.
bool Query::isEmpty() const { return rows_.empty() && !rowsDropped_; }

bool Query::eof() const { return eof_; }

void Query::first()
{
    if (!open_)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (rowsDropped_)
        throwUniDirectional();
    setCurrent(rows_.empty() ? -1 : 0);
    eof_ = rows_.empty();
    bof_ = true;
}

void Query::rewind()
{
    if (rowsDropped_)
        open();
    else
        first();
}

void Query::next()
{
    if (!open_)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (cur_ + 1 >= rows_.size() && uniDirectional_ && cursor_ && !rows_.empty()) {
        rows_.reset(static_cast<int>(fields_.size()));
        setCurrent(-1);
        rowsDropped_ = true;
    }
    if (cur_ + 1 >= rows_.size())
        fetchMore(rowsetSize_);
    if (cur_ + 1 < rows_.size()) {
        setCurrent(cur_ + 1);
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::prior()
{
    if (!open_)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (cur_ <= 0 && rowsDropped_)
        throwUniDirectional();
    eof_ = rows_.empty();
    if (cur_ > 0)
        setCurrent(cur_ - 1);
    else
        bof_ = true;
}

int Query::fetchUpTo(int rowCount)
{
    while (open_ && rowCount > rows_.size() && fetchMore(rowsetSize_)) {
    }
    return rows_.size();
}

bool Query::moveTo(int row)
{
    if (!open_ || row < 0)
        return false;
    fetchUpTo(row == std::numeric_limits<int>::max() ? row : row + 1);
    if (row >= rows_.size())
        return false;
    setCurrent(row);
    eof_ = false;
    bof_ = row == 0;
    return true;
}

int Query::fieldIndex(const QString& name) const
{
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Query::fieldByName(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(this, i);
}

void Query::throwUniDirectional()
{
    throw DbError(QStringLiteral("Operation not applicable: the dataset is unidirectional"));
}

void Query::throwFieldIndex(int index)
{
    throw DbError(QStringLiteral("Field index out of range: %1").arg(index));
}

void Query::setCurrent(int row)
{
    cur_ = row;
    current_ = row >= 0 ? rows_.row(row) : RowStore::RowRef();
}

bool Query::holds(int row, int fieldIndex) const
{
    return row >= 0 && row < rows_.size() && fieldIndex >= 0 && fieldIndex < fieldCount();
}

QVariant Query::value(int row, int fieldIndex) const
{
    return holds(row, fieldIndex) ? rows_.variant(row, fieldIndex) : QVariant();
}

void Query::setValue(int row, int fieldIndex, const QVariant& value)
{
    if (!holds(row, fieldIndex))
        throw DbError(QStringLiteral("Row or field out of range"));
    rows_.setVariant(row, fieldIndex, value);
}

void Query::setFieldValue(const QString& name, const QVariant& value)
{
    if (cur_ < 0)
        throw DbError(QStringLiteral("Dataset is empty"));
    setValue(cur_, fieldByName(name).index(), value);
}

} // namespace db
