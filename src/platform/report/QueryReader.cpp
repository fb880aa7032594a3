#include "QueryReader.h"
#include "ReportError.h"
#include "platform/db/Query.h"

namespace report {

QueryReader::QueryReader(db::Query& query) : query_(query) {}

QueryReader::QueryReader(db::Query& query, QStringList fields)
    : query_(query), fields_(std::move(fields)), declared_(true)
{
}

void QueryReader::requireOpen() const
{
    if (!query_.isOpen())
        throw ReportError(QStringLiteral("A consulta do relatório não está aberta."));
}

QStringList QueryReader::fieldNames() const
{
    if (declared_)
        return fields_;
    requireOpen();
    QStringList names;
    for (const db::FieldDef& f : query_.fieldDefs())
        names << f.name;
    return names;
}

// The query may have been reopened with other columns since the last reading: map again.
void QueryReader::mapFields()
{
    columns_.clear();
    if (declared_) {
        columns_.reserve(static_cast<size_t>(fields_.size()));
        for (const QString& name : fields_) {
            const int column = query_.fieldIndex(name);
            if (column < 0)
                throw ReportError(QStringLiteral("O campo \"%1\" não existe na consulta do relatório.").arg(name));
            columns_.push_back(column);
        }
    }
    mapped_ = true;
}

void QueryReader::rewind()
{
    requireOpen();
    mapFields();
    started_ = false;
}

bool QueryReader::next()
{
    requireOpen();
    if (!mapped_)
        mapFields();
    if (!started_) {
        started_ = true;
        query_.rewind();   // a unidirectional query read before runs again
    } else {
        query_.next();
    }
    return !query_.eof();
}

QVariant QueryReader::value(int field) const
{
    int column = field;
    if (declared_)
        column = field >= 0 && field < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(field)] : -1;
    if (column < 0 || column >= query_.fieldCount())
        return {};
    return query_.field(column).asVariant();
}

} // namespace report
