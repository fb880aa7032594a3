#include "QueryReader.h"
#include "ReportError.h"
#include "platform/db/Query.h"

namespace report {

QueryReader::QueryReader(db::Query& query) : query_(query) {}

void QueryReader::requireOpen() const
{
    if (!query_.isOpen())
        throw ReportError(QStringLiteral("A consulta do relatório não está aberta."));
}

QStringList QueryReader::fieldNames() const
{
    requireOpen();
    QStringList names;
    for (const db::FieldDef& f : query_.fieldDefs())
        names << f.name;
    return names;
}

bool QueryReader::next()
{
    requireOpen();
    if (!started_) {
        started_ = true;
        query_.first();
    } else {
        query_.next();
    }
    return !query_.eof();
}

QVariant QueryReader::value(int field) const
{
    return query_.field(field).asVariant();
}

} // namespace report
