#include "Passes.h"
#include <set>

// Oracle's || takes a null as empty text and writes numbers its own way: a chain of || becomes
// one ORA_CONCAT call whose operands keep their text as written. Oracle groups || with + and -
// from the left, so `a + b || c` concatenates a + b.
namespace db::sqlite::dialect {

namespace {

bool isPipe(const PassContext& c, const Expr& x)
{
    return x.kind == Expr::Kind::Arithmetic && c.text.isSymbol(x.op, "||");
}

} // namespace

void concatenation(PassContext& c)
{
    std::set<const Expr*> inner;
    for (const Expr& x : c.outline.exprs)
        if (isPipe(c, x) && isPipe(c, *x.args[0]))
            inner.insert(x.args[0]);
    for (const Expr& x : c.outline.exprs) {
        if (!isPipe(c, x) || inner.count(&x))
            continue;
        std::vector<int> pipes;
        const Expr* node = &x;
        while (isPipe(c, *node)) {
            pipes.insert(pipes.begin(), node->op);
            node = node->args[0];
        }
        const int from = c.text.byteBegin(x.b);
        const int to = c.text.byteEnd(x.e);
        std::vector<TextEdits::Piece> pieces{TextEdits::text("ORA_CONCAT(")};
        int start = from;
        for (int pipe : pipes) {
            pieces.push_back(TextEdits::range(start, c.text.byteBegin(pipe)));
            pieces.push_back(TextEdits::text(","));
            start = c.text.byteEnd(pipe + 1);
        }
        pieces.push_back(TextEdits::range(start, to));
        pieces.push_back(TextEdits::text(")"));
        c.edits.replace(from, to, std::move(pieces));
    }
}

} // namespace db::sqlite::dialect
