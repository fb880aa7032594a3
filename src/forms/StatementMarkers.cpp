#include "StatementMarkers.h"
#include "platform/db/Query.h"
#include "platform/db/SqlQuoting.h"

namespace forms {

QString whereMarker() { return QStringLiteral("/* Clausula WHERE */"); }

QString orderByMarker() { return QStringLiteral("/* Clausula ORDER BY */"); }

void sortByField(QStringList& lines, const QString& field)
{
    qsizetype marker = -1;
    for (qsizetype i = lines.size() - 1; i >= 0 && marker < 0; --i)
        if (lines[i].contains(orderByMarker()))
            marker = i;
    if (marker >= 0)
        lines.remove(marker, lines.size() - marker);
    else
        lines.append(whereMarker());
    lines.append(orderByMarker());
    lines.append(QStringLiteral("ORDER BY ") + db::sqlQuotedIdentifier(field));
}

void setStatementLines(db::Query& query, const QStringList& lines)
{
    query.clear();
    for (const QString& line : lines)
        query.addLine(line);
}

} // namespace forms
