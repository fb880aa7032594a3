#pragma once
#include <QStringList>
#include <QVariant>

namespace report {

// The rows a report reads, forward only. Values are null, QString, qlonglong, double,
// QDateTime or QByteArray.
class DataReader {
public:
    virtual ~DataReader() = default;
    virtual QStringList fieldNames() const = 0;
    // Goes back to before the first row; a report calls it before it reads.
    virtual void rewind() = 0;
    // Moves to the next row (the first after rewind); false when there is none.
    virtual bool next() = 0;
    // A field of the current row by its position in fieldNames().
    virtual QVariant value(int field) const = 0;
};

} // namespace report
