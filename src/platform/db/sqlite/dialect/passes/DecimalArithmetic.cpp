#include "Passes.h"
#include <unordered_set>
#include <vector>

// SQLite adds, subtracts and multiplies doubles in binary (0.1 + 0.2 is 0.30000000000000004);
// NUMBER is decimal. ORA_ADD and ORA_MUL compute as NUMBER does, a whole chain in one call
// (a + b - c is ORA_ADD(a, b, ORA_NEG(c))): SQLite's parser refuses calls nested some thirty deep.
// Date arithmetic stays SQLite's: a date is a day count, and a date plus days or the days between
// two dates are plain sums of it. So an operand that is a date, or may be one (of a type not
// known), where Oracle takes a date (either side of +, the left of -) leaves the operator as it is;
// a sum that is a DATE is brought to its whole second by ORA_DATE_SECONDS.
namespace db::sqlite::dialect {

namespace {

constexpr int kMaxArguments = 127;   // SQLite's limit on a function's arguments

bool isOperator(const PassContext& c, const Expr& x, std::string_view op)
{
    return x.kind == Expr::Kind::Arithmetic && c.text.isSymbol(x.op, op);
}

bool mayBeDate(const PassContext& c, const Expr& x)
{
    if (x.kind == Expr::Kind::Paren && x.args.size() == 1)
        return mayBeDate(c, *x.args[0]);
    if (isOperator(c, x, "+"))
        return mayBeDate(c, *x.args[0]) || mayBeDate(c, *x.args[1]);
    if (isOperator(c, x, "-"))
        return mayBeDate(c, *x.args[0]) && x.args[1]->type != ValueType::Date;
    return x.type == ValueType::Date || (x.type == ValueType::Unknown && x.kind != Expr::Kind::Null);
}

// (A number minus a date is an error the typing pass has raised.)
bool isDecimal(const PassContext& c, const Expr& x)
{
    if (isOperator(c, x, "+"))
        return !mayBeDate(c, *x.args[0]) && !mayBeDate(c, *x.args[1]);
    if (isOperator(c, x, "-"))
        return !mayBeDate(c, *x.args[0]);
    return isOperator(c, x, "*");
}

bool sameChain(const PassContext& c, const Expr& x, const Expr& link)
{
    return isDecimal(c, link) && (isOperator(c, x, "*") == isOperator(c, link, "*"));
}

// The terms of the chain `x` heads, leftmost first; a subtracted term is flagged.
struct Term {
    const Expr* expr;
    bool subtracted;
};

std::vector<Term> chainTerms(const PassContext& c, const Expr& x)
{
    std::vector<Term> terms;
    const Expr* link = &x;
    for (; sameChain(c, x, *link); link = link->args[0])
        terms.push_back({link->args[1], isOperator(c, *link, "-")});
    terms.push_back({link, false});
    return {terms.rbegin(), terms.rend()};
}

void rewriteChain(PassContext& c, const Expr& x, bool exact)
{
    const std::vector<Term> terms = chainTerms(c, x);
    const std::string function = isOperator(c, x, "*") ? (exact ? "ORA_MULQ(" : "ORA_MUL(") : (exact ? "ORA_ADDQ(" : "ORA_ADD(");
    // Past SQLite's argument limit, the first terms' call is the next call's first term.
    const size_t calls = terms.size() <= size_t(kMaxArguments) ? 1 : 1 + (terms.size() - 2) / (kMaxArguments - 1);
    std::vector<TextEdits::Piece> pieces;
    for (size_t i = 0; i < calls; ++i)
        pieces.push_back(TextEdits::text(function));
    size_t inCall = 0;
    for (size_t i = 0; i < terms.size(); ++i) {
        if (inCall == size_t(kMaxArguments)) {
            pieces.push_back(TextEdits::text(")"));
            inCall = 1;
        }
        if (i > 0)
            pieces.push_back(TextEdits::text(", "));
        const Expr& t = *terms[i].expr;
        if (terms[i].subtracted)
            pieces.push_back(TextEdits::text("ORA_NEG("));
        pieces.push_back(TextEdits::range(c.text.byteBegin(t.b), c.text.byteEnd(t.e)));
        if (terms[i].subtracted)
            pieces.push_back(TextEdits::text(")"));
        ++inCall;
    }
    pieces.push_back(TextEdits::text(")"));
    c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e), std::move(pieces));
}

} // namespace

namespace {

bool isDivision(const PassContext& c, const Expr& x)
{
    return isOperator(c, x, "/");
}

const Expr& unwrapped(const Expr& x)
{
    const Expr* e = &x;
    while (e->kind == Expr::Kind::Paren && e->args.size() == 1)
        e = e->args[0];
    return *e;
}

// A division, or + - * of numbers with one among its operands.
bool holdsQuotient(const PassContext& c, const Expr& x)
{
    const Expr& e = unwrapped(x);
    if (isDivision(c, e))
        return true;
    return isDecimal(c, e) && (holdsQuotient(c, *e.args[0]) || holdsQuotient(c, *e.args[1]));
}

bool isPlainComparison(const PassContext& c, const Expr& x)
{
    return x.kind == Expr::Kind::Compare && !x.quantified && !x.query && x.args.size() == 2
        && (holdsQuotient(c, *x.args[0]) || holdsQuotient(c, *x.args[1]));
}

// l op r, where an operand holds a quotient: ORA_CMP(l, r) op 0, both read with every digit.
void rewriteComparison(PassContext& c, const Expr& x)
{
    const Expr& l = *x.args[0];
    const Expr& r = *x.args[1];
    c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e),
                    {TextEdits::text("ORA_CMP("), TextEdits::range(c.text.byteBegin(l.b), c.text.byteEnd(l.e)),
                     TextEdits::text(", "), TextEdits::range(c.text.byteBegin(r.b), c.text.byteEnd(r.e)),
                     TextEdits::text(") "), TextEdits::range(c.text.byteBegin(x.op), c.text.byteEnd(x.op + 1)),
                     TextEdits::text(" 0")});
}

} // namespace

std::unordered_set<const Expr*> exactOperands(const PassContext& c)
{
    std::unordered_set<const Expr*> out;
    for (const Expr& x : c.outline.exprs) {
        const bool reader = x.kind == Expr::Kind::Arithmetic
            ? x.args.size() == 2 && (isDivision(c, x) || isDecimal(c, x))
            : isPlainComparison(c, x);
        if (!reader)
            continue;
        for (const Expr* operand : x.args) {
            const Expr& o = unwrapped(*operand);
            if (holdsQuotient(c, o))
                out.insert(&o);
        }
    }
    return out;
}

void decimalArithmetic(PassContext& c)
{
    // A chain is rewritten from its last operator; the operators to its left are its links.
    std::unordered_set<const Expr*> links;
    for (const Expr& x : c.outline.exprs)
        if (isDecimal(c, x) && sameChain(c, x, *x.args[0]))
            links.insert(x.args[0]);
    const std::unordered_set<const Expr*> exact = exactOperands(c);
    for (const Expr& x : c.outline.exprs)
        if (isDecimal(c, x) && !links.count(&x))
            rewriteChain(c, x, exact.count(&x) > 0);
    for (const Expr& x : c.outline.exprs)
        if (isPlainComparison(c, x))
            rewriteComparison(c, x);
    for (const Expr& x : c.outline.exprs)
        if (x.type == ValueType::Date && (isOperator(c, x, "+") || isOperator(c, x, "-")))
            c.wrap(x.b, x.e, "ORA_DATE_SECONDS(", ")");
}

} // namespace db::sqlite::dialect
