#include "Passes.h"

// Oracle evaluates COALESCE up to its first non-null argument, and NVL2 and DECODE only the
// result they return (DECODE also its search values only up to the one that matches), so an
// argument not reached neither raises an error nor runs its subquery. A function SQLite calls
// has all its arguments evaluated first; these become the forms SQLite evaluates lazily:
// COALESCE as nested IFNULL, NVL2 and DECODE as CASE. NVL2 and DECODE convert their values by
// type; they keep their function form (every argument evaluated) where a type is not known, since
// the conversion is then made as the statement runs.
namespace db::sqlite::dialect {

namespace {

bool known(const Expr* x)
{
    return x->type != ValueType::Unknown || x->kind == Expr::Kind::Null;
}

// COALESCE(a, b, c) as IFNULL(a, IFNULL(b, c)); the types were checked alike by the conversions.
void coalesce(PassContext& c, const Expr& x)
{
    const std::vector<Expr*>& a = x.args;
    std::vector<TextEdits::Piece> pieces;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        pieces.push_back(TextEdits::text(i == 0 ? "IFNULL(" : ", IFNULL("));
        pieces.push_back(TextEdits::range(c.text.byteBegin(a[i]->b), c.text.byteEnd(a[i]->e)));
    }
    pieces.push_back(TextEdits::text(", "));
    pieces.push_back(TextEdits::range(c.text.byteBegin(a.back()->b), c.text.byteEnd(a.back()->e)));
    pieces.push_back(TextEdits::text(std::string(a.size() - 1, ')')));
    c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e), std::move(pieces));
}

TextEdits::Piece rangeOf(PassContext& c, const Expr* x)
{
    return TextEdits::range(c.text.byteBegin(x->b), c.text.byteEnd(x->e));
}

// NVL2(a, b, c) as CASE WHEN (a) IS NOT NULL THEN (b) ELSE (c) END, c already in b's type.
void nvl2(PassContext& c, const Expr& x)
{
    const std::vector<Expr*>& a = x.args;
    if (!known(a[1]) || !known(a[2]))
        return;
    c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e),
                    {TextEdits::text("CASE WHEN ("), rangeOf(c, a[0]), TextEdits::text(") IS NOT NULL THEN ("),
                     rangeOf(c, a[1]), TextEdits::text(") ELSE ("), rangeOf(c, a[2]), TextEdits::text(") END")});
}

// DECODE(e, s1, r1, ..., d) as CASE WHEN (e) IS (s1) THEN (r1) ... ELSE (d) END: IS matches a
// null with a null as DECODE does; e and the search values are already in the first search
// value's type and the results in the first result's, so IS compares them as DECODE would.
void decode(PassContext& c, const Expr& x)
{
    const std::vector<Expr*>& a = x.args;
    if (a[1]->type == ValueType::Unknown)
        return;
    for (const Expr* arg : a)
        if (!known(arg))
            return;
    std::vector<TextEdits::Piece> pieces{TextEdits::text("CASE")};
    size_t i = 1;
    for (; i + 1 < a.size(); i += 2) {
        pieces.push_back(TextEdits::text(" WHEN ("));
        pieces.push_back(rangeOf(c, a[0]));
        pieces.push_back(TextEdits::text(") IS ("));
        pieces.push_back(rangeOf(c, a[i]));
        pieces.push_back(TextEdits::text(") THEN ("));
        pieces.push_back(rangeOf(c, a[i + 1]));
        pieces.push_back(TextEdits::text(")"));
    }
    if (i < a.size()) {
        pieces.push_back(TextEdits::text(" ELSE ("));
        pieces.push_back(rangeOf(c, a[i]));
        pieces.push_back(TextEdits::text(")"));
    }
    pieces.push_back(TextEdits::text(" END"));
    c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e), std::move(pieces));
}

} // namespace

void shortCircuits(PassContext& c)
{
    for (const Expr& x : c.outline.exprs) {
        if (x.kind != Expr::Kind::Call || x.analytic)
            continue;
        if (x.function == "COALESCE" && x.args.size() >= 2)
            coalesce(c, x);
        else if (x.function == "NVL2" && x.args.size() == 3)
            nvl2(c, x);
        else if (x.function == "DECODE" && x.args.size() >= 3)
            decode(c, x);
    }
}

} // namespace db::sqlite::dialect
