#include "platform/db/sqlite/functions/Shortcuts.h"
#include "Passes.h"
#include <cctype>
#include <set>

// A query whose analytic aggregates all read one whole partition, and whose ORDER BY starts with
// that partition's columns, is sorted twice by SQLite: once to form the partitions, once more for
// the ORDER BY. Such a window is given the rest of the ORDER BY and a frame of the whole
// partition, which changes none of its values, so that the partitions come out in the query's
// order and SQLite leaves the second sort out:
//   SUM(x) OVER (PARTITION BY k)  ...  ORDER BY k, y
//   SUM(x) OVER (PARTITION BY (k IS NULL), k ORDER BY y ASC NULLS LAST
//                ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)  ...
//   ORDER BY (k IS NULL), k, y ASC NULLS LAST
// (k IS NULL) puts the nulls of k last, as Oracle sorts them, in the partitions' order as well.
// Left as they are: other analytic functions, windows with an ORDER BY or frame of their own,
// windows over different partitions, a descending or NULLS FIRST partition column, and ORDER BY
// terms that are not plain columns of the block (aliases, positions, expressions).
namespace db::sqlite::dialect {

namespace {

const std::string kWholePartition = " ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING";

bool wholePartitionAggregate(const Expr& x)
{
    static const std::set<std::string> names = {"SUM", "COUNT", "AVG", "MIN", "MAX"};
    return x.kind == Expr::Kind::Call && x.analytic && !x.distinct && names.count(x.function) > 0;
}

bool plainColumn(const Expr* x, const Select& block)
{
    return x && x->kind == Expr::Kind::Name && x->pseudo == Expr::Pseudo::None && !x->alias && x->outerMark < 0
        && x->level == &block && x->source;
}

std::string upperText(const SqlText& t, const Expr& x)
{
    std::string s = t.text(x.b, x.e);
    for (char& ch : s)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// A column of the block as an ORDER BY term: named as a select item that is that same column
// (ORDER BY s of SELECT s) counts, since inside the window the name reads the same column.
bool orderColumn(const PassContext& c, const Expr* x, const Select& block)
{
    if (plainColumn(x, block))
        return true;
    return x && x->kind == Expr::Kind::Name && x->alias && plainColumn(x->alias->expr, block)
        && upperText(c.text, *x->alias->expr) == upperText(c.text, *x);
}

bool within(const Expr& x, int b, int e)
{
    return x.b >= b && x.e <= e;
}

// The analytic aggregates of the block (not of a query nested in it), or false when the block
// has one this rewrite must leave alone.
bool blockWindows(const PassContext& c, const Query& q, const Select& block, std::vector<const Expr*>& calls)
{
    for (const Expr& x : c.outline.exprs) {
        if (!x.analytic || !within(x, q.b, q.e))
            continue;
        bool nested = false;
        for (const Query& inner : c.outline.queries)
            if (&inner != &q && inner.b >= q.b && inner.e <= q.e && within(x, inner.b, inner.e))
                nested = true;
        if (nested)
            continue;
        if (!within(x, block.b, block.e) || !wholePartitionAggregate(x))
            return false;
        calls.push_back(&x);
    }
    return !calls.empty();
}

// The PARTITION BY columns of a window that has nothing else, in order; empty otherwise.
std::vector<const Expr*> partitionOnly(const PassContext& c, const Expr& call, const Select& block)
{
    const SqlText& t = c.text;
    const int open = call.close + 2;
    const int last = call.e - 1;
    if (call.close < 0 || !t.isWord(call.close + 1, "OVER") || t.text(open) != "(" || t.text(last) != ")"
        || !t.isWord(open + 1, "PARTITION") || call.window.empty())
        return {};
    std::vector<const Expr*> keys;
    int expected = open + 3;   // after PARTITION BY
    for (const Expr* k : call.window) {
        if (k->b != expected || !plainColumn(k, block))
            return {};
        keys.push_back(k);
        expected = k->e + 1;   // after the comma
    }
    return keys.back()->e == last ? keys : std::vector<const Expr*>{};
}

void rewriteBlock(PassContext& c, Query& q)
{
    if (q.selects.size() != 1 || q.orderBy.empty())
        return;
    const Select& block = *q.selects.front();
    if (block.distinct || block.grouped || block.aggregate)
        return;
    std::vector<const Expr*> calls;
    if (!blockWindows(c, q, block, calls))
        return;
    const SqlText& t = c.text;
    std::vector<std::vector<const Expr*>> partitions;   // by call
    for (const Expr* call : calls)
        partitions.push_back(partitionOnly(c, *call, block));
    const std::vector<const Expr*>& keys = partitions.front();
    if (keys.empty() || keys.size() > q.orderBy.size())
        return;
    std::vector<std::string> keyTexts;
    for (const Expr* k : keys)
        keyTexts.push_back(upperText(t, *k));
    for (const std::vector<const Expr*>& others : partitions) {
        if (others.size() != keys.size())
            return;
        for (size_t i = 0; i < others.size(); ++i)
            if (upperText(t, *others[i]) != keyTexts[i])
                return;
    }
    for (size_t i = 0; i < q.orderBy.size(); ++i) {
        const OrderItem& item = q.orderBy[i];
        if (!orderColumn(c, item.expr, block))
            return;
        if (i < keys.size()
            && (upperText(t, *item.expr) != keyTexts[i] || item.nulls
                || (item.directionTok >= 0 && !t.isWord(item.directionTok, "ASC"))))
            return;
    }

    // The ORDER BY's partition columns, nulls last by the column before them.
    for (size_t i = 0; i < keys.size(); ++i) {
        OrderItem& item = q.orderBy[i];
        const int from = t.byteBegin(item.b);
        const int to = t.byteEnd(item.e);
        const int exprFrom = t.byteBegin(item.expr->b);
        const int exprTo = t.byteEnd(item.expr->e);
        c.edits.replace(from, to,
                        {TextEdits::text("("), TextEdits::range(exprFrom, exprTo), TextEdits::text(" IS NULL), "),
                         TextEdits::range(exprFrom, exprTo)});
        item.nullsPlaced = true;
    }
    // Each window: the same partitions, in the order the rest of the ORDER BY gives (its terms
    // as the later passes write them), over the whole partition.
    for (size_t n = 0; n < calls.size(); ++n) {
        const Expr* call = calls[n];
        std::vector<TextEdits::Piece> pieces = {TextEdits::text("PARTITION BY ")};
        const std::vector<const Expr*>& own = partitions[n];
        for (size_t i = 0; i < own.size(); ++i) {
            const int from = t.byteBegin(own[i]->b);
            const int to = t.byteEnd(own[i]->e);
            pieces.push_back(TextEdits::text(i ? ", (" : "("));
            pieces.push_back(TextEdits::range(from, to));
            pieces.push_back(TextEdits::text(" IS NULL), "));
            pieces.push_back(TextEdits::range(from, to));
        }
        if (q.orderBy.size() > keys.size()) {
            for (size_t i = keys.size(); i < q.orderBy.size(); ++i) {
                const OrderItem& item = q.orderBy[i];
                pieces.push_back(TextEdits::text(i == keys.size() ? " ORDER BY " : ", "));
                pieces.push_back(TextEdits::range(t.byteBegin(item.b), t.byteEnd(item.e)));
            }
            pieces.push_back(TextEdits::text(kWholePartition));
        }
        c.edits.replace(t.byteBegin(call->close + 3), t.byteEnd(call->e - 1), std::move(pieces));
    }
}

} // namespace

void sharedWindowSort(PassContext& c)
{
    if (c.outline.statement.kind != Statement::Kind::Select || !shortcuts().sharedWindowSort)
        return;
    for (Query& q : c.outline.queries)
        rewriteBlock(c, q);
}

} // namespace db::sqlite::dialect
