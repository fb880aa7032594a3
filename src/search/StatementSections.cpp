#include "StatementSections.h"
#include <stdexcept>

namespace search {

namespace {

// The marker lines the dialog wrote come after the caller's statement, so the last line that
// reads as the marker is the one; a caller's own text mentioning the marker is never cut.
qsizetype lastMarkerLine(const QStringList& lines, const QString& marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].trimmed() == marker)
            return i;
    return -1;
}

} // namespace

QStringList inlineView(const QString& head, const QString& sql, const QString& tail)
{
    return {head, sql, tail, whereMarker(), orderByMarker()};
}

void setWhereLine(QStringList& lines, const QString& whereLine)
{
    const qsizetype where = lastMarkerLine(lines, whereMarker());
    const qsizetype orderBy = lastMarkerLine(lines, orderByMarker());
    if (where < 0 || orderBy < where)
        throw std::logic_error("search statement without its filter section");
    lines.remove(where, orderBy - where);
    lines.insert(where, whereLine);
    lines.insert(where, whereMarker());
}

void setOrderByLine(QStringList& lines, const QString& orderByLine)
{
    const qsizetype orderBy = lastMarkerLine(lines, orderByMarker());
    if (orderBy < 0)
        throw std::logic_error("search statement without its sort section");
    lines.remove(orderBy, lines.size() - orderBy);
    lines.append(orderByMarker());
    lines.append(orderByLine);
}

} // namespace search
