#include "ClassicSort.h"
#include "platform/db/SqlQuoting.h"

namespace search {

QString classicSortedStatement(const QString& text, const QString& field)
{
    const QString lower = text.toLower();
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype orderBy = lower.indexOf(QLatin1String("order by"));
    // The text after a keyword and the one character after it, up to the final line break.
    const auto after = [&](qsizetype at, qsizetype keyword, qsizetype end) {
        const qsizetype from = at + keyword + 1;
        return from < end ? text.mid(from, end - from) : QString();
    };
    QString head = text;
    QString condition;
    QString oldOrder;
    if (orderBy >= 0)
        oldOrder = after(orderBy, 8, text.size() - 2);
    if (where >= 0) {
        condition = after(where, 5, orderBy >= 0 ? orderBy : text.size() - 2);
        head = text.left(where);
    } else if (orderBy >= 0) {
        head = text.left(orderBy);
    }

    QString sorted = head;
    if (where >= 0)
        sorted += QStringLiteral(" where ") + condition.trimmed();
    const QString quoted = db::sqlQuotedIdentifier(field);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const bool wasAscending = text.contains(QStringLiteral(" order by ") + quoted + ascending);
    if (oldOrder != quoted)
        sorted += QStringLiteral(" order by ") + quoted + (wasAscending ? QStringLiteral(" DESC /* ORDER DESC */") : ascending);
    return sorted;
}

} // namespace search
