#include "MemoryReader.h"
#include "ReportError.h"

namespace report {

MemoryReader::MemoryReader(QStringList fieldNames, std::vector<Row> rows)
    : names_(std::move(fieldNames)), rows_(std::move(rows))
{
}

bool MemoryReader::next()
{
    if (position_ + 1 >= static_cast<int>(rows_.size())) {
        position_ = static_cast<int>(rows_.size());
        return false;
    }
    ++position_;
    return true;
}

QVariant MemoryReader::value(int field) const
{
    if (position_ < 0 || position_ >= static_cast<int>(rows_.size()))
        throw ReportError(QStringLiteral("Não há registro atual nos dados do relatório."));
    const Row& row = rows_[static_cast<size_t>(position_)];
    return field >= 0 && field < static_cast<int>(row.size()) ? row[static_cast<size_t>(field)] : QVariant();
}

} // namespace report
