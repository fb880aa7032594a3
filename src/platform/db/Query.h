#pragma once
#include "RowStore.h"
#include "Types.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

class Cursor;
class Database;
class Query;

// A read view of one field of the current row.
class Field {
public:
    Field(const Query* q, int index) : q_(q), index_(index) {}
    const QString& name() const;
    FieldType type() const;
    bool isNull() const;
    QString asString() const;      // null -> ""
    qint32 asInteger() const;      // null -> 0
    double asFloat() const;        // null -> 0
    QDateTime asDateTime() const;  // null -> invalid
    QVariant asVariant() const;    // null -> null QVariant
    int index() const { return index_; }

private:
    CellKind kind() const;   // Null away from a row
    QVariant value() const;
    const Query* q_;
    int index_;
};

// A parameter of the statement, one per distinct name; every place of the name shares it.
struct Param {
    QString name;            // as first written in the text
    ParamType type = ParamType::Unknown;
    QVariant value;
    bool bound = false;
};

// A statement over a named database: text lines, named parameters, rows pulled on demand.
class Query {
public:
    explicit Query(const QString& databaseName = QStringLiteral("Data_Base"));
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Statement text; every change closes the query.
    void addLine(const QString& line);
    void setText(const QString& text);
    void clear();
    QStringList lines() const { return lines_; }
    QString text() const;

    const QString& databaseName() const { return databaseName_; }

    // Parameters, matched by name without regard to case.
    const std::vector<Param>& params() const;
    Param& paramByName(const QString& name);   // DbError naming it when absent
    void setString(const QString& name, const QString& value);
    void setFloat(const QString& name, double value);
    void setDate(const QString& name, const QDateTime& value);
    void setNull(const QString& name, ParamType type);

    // Rows: open makes the first row current; execute runs a statement without rows.
    void open();
    void execute();
    void close();
    bool isOpen() const { return open_; }

    void first();
    void next();
    void prior();
    bool eof() const;
    bool bof() const { return bof_; }
    bool isEmpty() const;
    int recNo() const { return cur_; }     // 0-based current row; -1 when empty
    bool moveTo(int row);                  // fetches up to `row` when needed
    // Fetches rowsets until `rowCount` rows are held or the rows run out, leaving the current
    // row, eof and bof as they are (a grid reading ahead). Returns the rows held.
    int fetchUpTo(int rowCount);
    int fetchedCount() const { return rows_.size(); }
    bool allFetched() const { return !cursor_; }
    void fetchAll();
    int rowsetSize() const { return rowsetSize_; }

    // A unidirectional query keeps only the rowset it stands in: next() past its end lets the
    // rows go before fetching more, so walking any number of rows holds one rowset and costs no
    // memory per row. Its owner declares it when every reader only walks forward (a report, an
    // export), never for a query under a grid. Rows left behind cannot be reached again: first(),
    // and prior() from the rowset's first row, then fail; rewind() runs the statement again.
    void setUniDirectional(bool on) { uniDirectional_ = on; }
    bool uniDirectional() const { return uniDirectional_; }
    // A unidirectional walk let rows go: the query must run again to be read from its start.
    bool rowsLetGo() const { return rowsDropped_; }
    // Back to the first row for another reading: first(), or open() again when rows were let go
    // (the statement runs anew with the same parameters).
    void rewind();

    const std::vector<FieldDef>& fieldDefs() const { return fields_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    int fieldIndex(const QString& name) const;   // -1 when absent
    Field fieldByName(const QString& name) const; // DbError when absent
    Field field(int index) const;
    // A value of any fetched row, for grids; null out of range.
    QVariant value(int row, int fieldIndex) const;

    // Cached edit: changes the query's own copy of a fetched row; never written back.
    void setValue(int row, int fieldIndex, const QVariant& value);
    void setFieldValue(const QString& name, const QVariant& value); // current row

private:
    friend class Field;
    friend class Database;
    Database& database() const;
    void textChanged();
    void parseParams();
    std::vector<BindValue> bindValues() const;
    bool fetchMore(int wanted);   // fetches `wanted` more rows, fewer at the end
    bool holds(int row, int fieldIndex) const;
    void setCurrent(int row);   // -1: none
    [[noreturn]] static void throwFieldIndex(int index);
    [[noreturn]] static void throwUniDirectional();

    QString databaseName_;
    QStringList lines_;
    std::vector<Param> params_;
    bool paramsParsed_ = false;
    Database* db_ = nullptr;      // the database this query is attached to while open
    std::unique_ptr<Cursor> cursor_;
    std::vector<FieldDef> fields_;
    RowStore rows_;
    int cur_ = -1;
    RowStore::RowRef current_;    // the cells of row cur_, for the field reads
    bool eof_ = true;
    bool bof_ = true;
    bool uniDirectional_ = false;
    bool rowsDropped_ = false;   // a unidirectional walk let rows go
    bool open_ = false;
    int rowsetSize_ = 20;
};

// Inline: a report reads every field of every row through these.

inline Field Query::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throwFieldIndex(index);
    return Field(this, index);
}

inline CellKind Field::kind() const
{
    const bool held = q_->cur_ >= 0 && index_ >= 0 && index_ < q_->fieldCount();
    return held ? q_->current_.kind(index_) : CellKind::Null;
}

} // namespace db
