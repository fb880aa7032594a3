#include "QueryPipeline.h"
#include "platform/db/Query.h"
#include "platform/report/ReportError.h"

namespace r212 {

QueryPipeline::QueryPipeline(db::Query& query, QStringList fields) : query_(query), fields_(std::move(fields)) {}

void QueryPipeline::requireOpen() const
{
    if (!query_.isOpen())
        throw report::ReportError(QStringLiteral("A consulta do relatório não está aberta."));
}

void QueryPipeline::rewind()
{
    requireOpen();
    columns_.clear();
    columns_.reserve(static_cast<size_t>(fields_.size()));
    for (const QString& name : fields_) {
        const int column = query_.fieldIndex(name);
        if (column < 0)
            throw report::ReportError(
                QStringLiteral("O campo \"%1\" não existe na consulta do relatório.").arg(name));
        columns_.push_back(column);
    }
    started_ = false;
}

bool QueryPipeline::next()
{
    requireOpen();
    if (columns_.empty() && !fields_.isEmpty())
        rewind();
    if (!started_) {
        started_ = true;
        query_.first();
    } else {
        query_.next();
    }
    return !query_.eof();
}

QVariant QueryPipeline::value(int field) const
{
    if (field < 0 || field >= static_cast<int>(columns_.size()))
        return {};
    return query_.field(columns_[static_cast<size_t>(field)]).asVariant();
}

} // namespace r212
