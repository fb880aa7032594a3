#pragma once
#include "platform/report/DataReader.h"
#include <vector>

namespace db {
class Query;
}

namespace r212 {

// A data pipeline with a declared list of fields over a query that its owner opens and closes.
// Each field is found in the query by name, without regard to case, when reading starts, so
// the fields keep their names and order whatever the statement's column order; a field the
// query lacks is an error naming it.
class QueryPipeline : public report::DataReader {
public:
    QueryPipeline(db::Query& query, QStringList fields);

    QStringList fieldNames() const override { return fields_; }
    void rewind() override;
    bool next() override;
    QVariant value(int field) const override;

    db::Query& query() const { return query_; }

private:
    void requireOpen() const;
    db::Query& query_;
    QStringList fields_;
    std::vector<int> columns_;   // per field: its column in the query
    bool started_ = false;
};

} // namespace r212
