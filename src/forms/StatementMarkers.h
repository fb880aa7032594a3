#pragma once
#include <QString>
#include <QStringList>

namespace db { class Query; }

namespace forms {

// Two comment lines mark where a statement's filter and sort order go, so that a window can
// replace either without parsing the statement; being comments they keep it valid throughout.
QString whereMarker();     // "/* Clausula WHERE */"
QString orderByMarker();   // "/* Clausula ORDER BY */"

// A grid's re-sort by a clicked column: everything from the last line containing the ORDER BY
// marker on is replaced (both markers are added when the statement has none), and the order
// becomes the field as a quoted identifier.
void sortByField(QStringList& lines, const QString& field);

// The query's statement becomes these lines, one line each (closing the query).
void setStatementLines(db::Query& query, const QStringList& lines);

} // namespace forms
