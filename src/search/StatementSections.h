#pragma once
#include <QString>
#include <QStringList>

namespace db { class Query; }

namespace search {

// Two comment lines split a search dialog's statement into its filter and sort sections, so
// each section is replaced without parsing the statement; being comments they keep the
// statement valid at every stage.
QString whereMarker();     // "/* Clausula WHERE */"
QString orderByMarker();   // "/* Clausula ORDER BY */"

// The caller's statement as an inline view, each part one line, then both markers:
// head, sql, tail, WHERE marker, ORDER BY marker.
QStringList inlineView(const QString& head, const QString& sql, const QString& tail);

// Replaces the filter section (the WHERE marker up to the ORDER BY marker) by the marker and
// `whereLine`; the sort section stays. Throws std::logic_error when the markers are missing.
void setWhereLine(QStringList& lines, const QString& whereLine);

// Replaces the sort section (the ORDER BY marker and every line after it) by the marker and
// `orderByLine`; the filter section stays. Throws std::logic_error when the marker is missing.
void setOrderByLine(QStringList& lines, const QString& orderByLine);

// The query's statement becomes these lines, one line each (closing the query).
void setStatementLines(db::Query& query, const QStringList& lines);

} // namespace search
