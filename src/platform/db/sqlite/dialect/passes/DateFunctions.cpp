#include "Passes.h"

// Functions whose Oracle form depends on a date argument, and date forms SQLite lacks: TRUNC
// and ROUND of a date work on the calendar, TO_CHAR of a date without a mask writes the session's
// date format, DATE 'yyyy-mm-dd' is read with its fixed mask, EXTRACT becomes ORA_EXTRACT,
// TRIM's keyword forms become the trimming functions, and the days between two dates are counted
// by ORA_DAYS_BETWEEN in whole seconds (a difference of day counts is off by a few 1e-12 days,
// so that (d2 - d1) * 24 of two hours apart would not be 2).
namespace db::sqlite::dialect {

void dateFunctions(PassContext& c)
{
    for (const Expr& x : c.outline.exprs) {
        if (x.kind == Expr::Kind::Arithmetic && c.text.isSymbol(x.op, "-") && x.args[0]->type == ValueType::Date
            && x.args[1]->type == ValueType::Date) {
            const Expr& later = *x.args[0];
            const Expr& earlier = *x.args[1];
            c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e),
                            {TextEdits::text("ORA_DAYS_BETWEEN("),
                             TextEdits::range(c.text.byteBegin(later.b), c.text.byteEnd(later.e)), TextEdits::text(", "),
                             TextEdits::range(c.text.byteBegin(earlier.b), c.text.byteEnd(earlier.e)),
                             TextEdits::text(")")});
            continue;
        }
        if (x.kind == Expr::Kind::DateLiteral) {
            const Token& lit = c.text.toks[size_t(x.b + 1)];
            c.edits.replace(c.text.byteBegin(x.b), lit.end,
                            {TextEdits::text("TO_DATE("), TextEdits::range(lit.begin, lit.end),
                             TextEdits::text(", 'YYYY-MM-DD')")});
            continue;
        }
        if (x.kind == Expr::Kind::Extract) {
            const Expr& source = *x.args[0];
            c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e),
                            {TextEdits::text("ORA_EXTRACT('" + x.field + "', "),
                             TextEdits::range(c.text.byteBegin(source.b), c.text.byteEnd(source.e)),
                             TextEdits::text(")")});
            continue;
        }
        if (x.kind == Expr::Kind::Trim) {
            const Expr& source = *x.args[0];
            std::vector<TextEdits::Piece> pieces{
                TextEdits::text(x.trimMode == "LEADING" ? "LTRIM(" : x.trimMode == "TRAILING" ? "RTRIM(" : "ORA_TRIM("),
                TextEdits::range(c.text.byteBegin(source.b), c.text.byteEnd(source.e))};
            if (x.args.size() > 1) {
                const Expr& set = *x.args[1];
                pieces.push_back(TextEdits::text(", "));
                pieces.push_back(TextEdits::range(c.text.byteBegin(set.b), c.text.byteEnd(set.e)));
            }
            pieces.push_back(TextEdits::text(")"));
            c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e), std::move(pieces));
            continue;
        }
        if (x.kind != Expr::Kind::Call || x.args.empty() || x.args[0]->type != ValueType::Date)
            continue;
        const int name = x.partToks.front();
        if (x.function == "TRUNC")
            c.replaceTokens(name, name + 1, "ORA_TRUNC_DATE");
        else if (x.function == "ROUND")
            c.replaceTokens(name, name + 1, "ORA_ROUND_DATE");
        else if (x.function == "TO_CHAR" && x.args.size() == 1)
            c.replaceTokens(name, name + 1, "ORA_DATE_TEXT");
    }
}

} // namespace db::sqlite::dialect
