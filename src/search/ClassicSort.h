#pragma once
#include <QString>

namespace search {

// The title sort of the parameter-driven search dialog, on the statement's whole text (every
// line ended by CR LF): the first "where" and "order by" (in any letter case) split it into
// head, condition and old order; the result is the head, " where " and the trimmed condition
// when there is one, and " order by " with the field as a quoted identifier, " ASC /* ORDER
// ASC */" or, when the text is sorted that way by the field already, " DESC /* ORDER DESC */".
// When the old order is exactly the quoted field, the result has no ORDER BY at all.
QString classicSortedStatement(const QString& text, const QString& field);

} // namespace search
