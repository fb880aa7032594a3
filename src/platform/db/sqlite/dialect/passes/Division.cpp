#include "Passes.h"

// SQLite divides integers as integers (7/2 is 3) and gives null for a zero divisor; Oracle's
// division is exact and a zero divisor is ORA-01476. ORA_DIV divides as Oracle does and gives
// the double nearest the quotient. A quotient that is itself an operand of NUMBER arithmetic
// or of a comparison is ORA_QUOT: the quotient to NUMBER's 38 digits, which only those read, so
// that 2/3 + 1/3 is 1 and 1/3 * 3 is not, as in Oracle (see exactOperands).
namespace db::sqlite::dialect {

void division(PassContext& c)
{
    const std::unordered_set<const Expr*> quotients = exactOperands(c);
    for (const Expr& x : c.outline.exprs) {
        if (x.kind != Expr::Kind::Arithmetic || !c.text.isSymbol(x.op, "/"))
            continue;
        const Expr& l = *x.args[0];
        const Expr& r = *x.args[1];
        c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e),
                        {TextEdits::text(quotients.count(&x) ? "ORA_QUOT(" : "ORA_DIV("),
                         TextEdits::range(c.text.byteBegin(l.b), c.text.byteEnd(l.e)), TextEdits::text(", "),
                         TextEdits::range(c.text.byteBegin(r.b), c.text.byteEnd(r.e)), TextEdits::text(")")});
    }
}

} // namespace db::sqlite::dialect
