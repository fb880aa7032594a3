#include "../../../DbError.h"
#include "../OracleErrors.h"
#include "Passes.h"
#include <QString>

// Oracle counts distinct values over a partition (COUNT(DISTINCT v) OVER (PARTITION BY k));
// SQLite takes no DISTINCT in a window function. The count of distinct values of a partition is
// where a row's value ranks going up plus where it ranks going down, less one (dense ranks, a
// null ranking as one more value), less one more when the partition holds a null, which COUNT
// does not count:
//   (DENSE_RANK() OVER (PARTITION BY k ORDER BY v) + DENSE_RANK() OVER (PARTITION BY k ORDER BY v DESC)
//    - 1 - (COUNT(*) OVER (PARTITION BY k) > COUNT(v) OVER (PARTITION BY k)))
// Oracle takes no ORDER BY or frame in the window of a DISTINCT aggregate (ORA-30487); the
// other aggregates of DISTINCT values over a window are not run (ORA-03001).
namespace db::sqlite::dialect {

namespace {

void distinctCount(PassContext& c, const Expr& x)
{
    const SqlText& t = c.text;
    const int open = x.close + 2;   // OVER (
    const int last = x.e - 1;       // its )
    for (int tok = open + 1; tok < last; ++tok)
        if (t.isWord(tok, "ORDER") || t.isWord(tok, "ROWS") || t.isWord(tok, "RANGE"))
            throw DbError(QStringLiteral("ORA-30487: ORDER BY not allowed here"));
    const Expr& v = *x.args.front();
    const auto value = [&] { return TextEdits::range(t.byteBegin(v.b), t.byteEnd(v.e)); };
    const bool partitioned = last > open + 1;
    const auto window = [&](const char* before, bool withValue, const char* after) {
        std::vector<TextEdits::Piece> pieces{TextEdits::text(before)};
        if (partitioned)
            pieces.push_back(TextEdits::range(t.byteBegin(open + 1), t.byteEnd(last)));
        if (withValue) {
            pieces.push_back(TextEdits::text(partitioned ? " ORDER BY " : "ORDER BY "));
            pieces.push_back(value());
        }
        pieces.push_back(TextEdits::text(after));
        return pieces;
    };
    std::vector<TextEdits::Piece> pieces;
    const auto add = [&](std::vector<TextEdits::Piece> more) {
        for (TextEdits::Piece& p : more)
            pieces.push_back(std::move(p));
    };
    add(window("(DENSE_RANK() OVER (", true, ")"));
    add(window(" + DENSE_RANK() OVER (", true, " DESC)"));
    add(window(" - 1 - (COUNT(*) OVER (", false, ")"));
    pieces.push_back(TextEdits::text(" > COUNT("));
    pieces.push_back(value());
    add(window(") OVER (", false, ")))"));
    c.edits.replace(t.byteBegin(x.b), t.byteEnd(x.e), std::move(pieces));
}

} // namespace

void distinctWindowCounts(PassContext& c)
{
    for (const Expr& x : c.outline.exprs) {
        if (x.kind != Expr::Kind::Call || !x.analytic || !x.distinct)
            continue;
        if (x.function != "COUNT" || x.args.size() != 1)
            unimplemented(QStringLiteral("%1(DISTINCT) over a window").arg(QString::fromStdString(x.function)));
        distinctCount(c, x);
    }
}

} // namespace db::sqlite::dialect
