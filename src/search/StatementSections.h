#pragma once
#include "forms/StatementMarkers.h"
#include <QString>
#include <QStringList>

namespace search {

// A search dialog's statement carries the window markers: a filter and a sort section.
using forms::orderByMarker;
using forms::whereMarker;

// The caller's statement as an inline view, each part one line, then both markers:
// head, sql, tail, WHERE marker, ORDER BY marker.
QStringList inlineView(const QString& head, const QString& sql, const QString& tail);

// Replaces the filter section (the WHERE marker up to the ORDER BY marker) by the marker and
// `whereLine`; the sort section stays. Throws std::logic_error when the markers are missing.
void setWhereLine(QStringList& lines, const QString& whereLine);

// Replaces the sort section (the ORDER BY marker and every line after it) by the marker and
// `orderByLine`; the filter section stays. Throws std::logic_error when the marker is missing.
void setOrderByLine(QStringList& lines, const QString& orderByLine);

using forms::setStatementLines;

} // namespace search
