#pragma once
#include "DataReader.h"
#include <algorithm>
#include <vector>

namespace report {

// Rows held in memory.
class MemoryReader : public DataReader {
public:
    using Row = std::vector<QVariant>;
    MemoryReader(QStringList fieldNames, std::vector<Row> rows);

    QStringList fieldNames() const override { return names_; }
    void rewind() override { position_ = -1; }
    bool next() override;
    QVariant value(int field) const override;

    // Rows handed out since the last rewind.
    int rowsRead() const { return std::min(position_ + 1, static_cast<int>(rows_.size())); }
    void append(Row row) { rows_.push_back(std::move(row)); }

private:
    QStringList names_;
    std::vector<Row> rows_;
    int position_ = -1;
};

} // namespace report
