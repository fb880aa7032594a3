#pragma once
#include "DataReader.h"
#include <vector>

namespace db {
class Query;
}

namespace report {

// Reads an open query's rows in the query's order. The query is opened and closed by its
// owner; reading a closed query is an error. A query its owner made unidirectional is read
// holding one rowset at a time; reading it again runs its statement again.
//
// Without a field list the fields are the query's columns. With one (a pipeline with declared
// fields) each field is found in the query by name, without regard to case, when reading
// starts, so the fields keep their names and order whatever the statement's column order; a
// field the query lacks is an error naming it.
class QueryReader : public DataReader {
public:
    explicit QueryReader(db::Query& query);
    QueryReader(db::Query& query, QStringList fields);

    QStringList fieldNames() const override;
    void rewind() override;
    bool next() override;
    QVariant value(int field) const override;

    db::Query& query() const { return query_; }

private:
    void requireOpen() const;
    void mapFields();
    db::Query& query_;
    QStringList fields_;         // declared fields; empty: the query's columns
    bool declared_ = false;
    std::vector<int> columns_;   // per declared field: its column in the query
    bool mapped_ = false;
    bool started_ = false;
};

} // namespace report
