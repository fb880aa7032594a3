#include "Passes.h"

// Oracle compares two CHAR values (text literals, CHAR columns, USER) blank-padded: 'a' = 'a '
// is true. A comparison, IN list or BETWEEN whose operands are all such values compares under
// the collation ORA_BLANK_PADDED, which SQLite takes from the left operand. Any other operand
// makes Oracle compare without padding, as SQLite does.
namespace db::sqlite::dialect {

namespace {

bool allPadded(const std::vector<Expr*>& operands)
{
    for (const Expr* x : operands)
        if (!x->blankPadded)
            return false;
    return true;
}

bool comparesPadded(const Expr& x)
{
    switch (x.kind) {
    case Expr::Kind::Compare:
    case Expr::Kind::In:
    case Expr::Kind::Between:
        return !x.query && x.args.size() >= 2 && allPadded(x.args);
    default:
        return false;
    }
}

} // namespace

void blankPaddedComparisons(PassContext& c)
{
    for (const Expr& x : c.outline.exprs) {
        if (!comparesPadded(x))
            continue;
        const Expr& left = *x.args.front();
        c.wrap(left.b, left.e, "(", ") COLLATE ORA_BLANK_PADDED");
    }
}

} // namespace db::sqlite::dialect
