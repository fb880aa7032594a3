#pragma once
#include "DataReader.h"

namespace db {
class Query;
}

namespace report {

// Reads an open query's rows in the query's order. The query is opened and closed by its
// owner; reading a closed query is an error.
class QueryReader : public DataReader {
public:
    explicit QueryReader(db::Query& query);

    QStringList fieldNames() const override;
    void rewind() override { started_ = false; }
    bool next() override;
    QVariant value(int field) const override;

private:
    void requireOpen() const;
    db::Query& query_;
    bool started_ = false;
};

} // namespace report
