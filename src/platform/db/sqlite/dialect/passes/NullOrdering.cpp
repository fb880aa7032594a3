#include "Passes.h"

// Oracle sorts nulls as the greatest values: last when ascending, first when descending.
namespace db::sqlite::dialect {

namespace {

void order(PassContext& c, const std::vector<OrderItem>& items)
{
    for (const OrderItem& item : items) {
        if (item.nulls || item.nullsPlaced)
            continue;
        if (item.directionTok >= 0)
            c.wrap(item.directionTok, item.directionTok + 1, "",
                   c.text.isWord(item.directionTok, "ASC") ? " NULLS LAST" : " NULLS FIRST");
        else
            c.wrap(item.b, item.e, "", " ASC NULLS LAST");
    }
}

} // namespace

void nullOrdering(PassContext& c)
{
    for (const Query& q : c.outline.queries)
        order(c, q.orderBy);
    for (const auto& window : c.outline.windowOrders)
        order(c, window);
}

} // namespace db::sqlite::dialect
