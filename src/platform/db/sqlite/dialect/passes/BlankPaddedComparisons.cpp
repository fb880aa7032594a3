#include "../../../SqlQuoting.h"
#include "platform/db/sqlite/functions/Shortcuts.h"
#include "../TypeShape.h"
#include "Passes.h"
#include <QString>

// Oracle compares two CHAR values (text literals, CHAR columns, USER) blank-padded: 'a' = 'a '
// is true. A comparison, IN list or BETWEEN whose operands are all such values compares under
// the collation ORA_BLANK_PADDED, which SQLite takes from the left operand. Any other operand
// makes Oracle compare without padding, as SQLite does.
//
// A CHAR column compared for equality with literals stays bare, so that an index on it serves:
// the column holds no more than its length (longer values are refused, shorter ones padded when
// stored), so the values equal to a literal are the literal without its trailing blanks followed
// by none up to the length's worth of blanks, and SQLite's own = or IN over those few forms
// selects exactly them.
namespace db::sqlite::dialect {

namespace {

constexpr int kMostForms = 4;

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

int lengthIn(const TypeShape& shape, const std::string& text)
{
    if (!shape.characters)
        return int(text.size());
    int n = 0;
    for (unsigned char ch : text)
        n += (ch & 0xC0) != 0x80;
    return n;
}

// The values a CHAR column of `declared` may hold that equal the literal `tok` blank-padded;
// empty when they are not a few, or when only the collation can tell (blanks alone).
std::vector<std::string> storedForms(const PassContext& c, const std::string& declared, int tok)
{
    const TypeShape shape = typeShape(declared);
    if (shape.kind != TypeShape::Kind::Text || !shape.padded || shape.length <= 0)
        return {};
    std::string value = stringValue(c.text.sql, c.text.toks[size_t(tok)]);
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    const int length = lengthIn(shape, value);
    if (value.empty() || length > shape.length || shape.length - length >= kMostForms)
        return {};
    std::vector<std::string> forms;
    for (int blanks = 0; length + blanks <= shape.length; ++blanks)
        forms.push_back(value + std::string(size_t(blanks), ' '));
    return forms;
}

bool isCharColumn(const Expr& x)
{
    return x.kind == Expr::Kind::Name && x.blankPadded && x.column.valid() && !x.declared.empty() && x.outerMark < 0;
}

// `column = 'lit'`, `'lit' = column` or `column IN ('lit', ...)` as a bare comparison of the
// column with its stored forms; false when it is not one of those.
bool bareColumn(PassContext& c, const Expr& x)
{
    const Expr* column = nullptr;
    std::vector<const Expr*> literals;
    if (x.kind == Expr::Kind::Compare && !x.quantified && x.args.size() == 2 && c.text.isSymbol(x.op, "=")) {
        const bool leftColumn = isCharColumn(*x.args[0]);
        column = leftColumn ? x.args[0] : x.args[1];
        literals.push_back(leftColumn ? x.args[1] : x.args[0]);
    } else if (x.kind == Expr::Kind::In && !x.negated) {
        column = x.args[0];
        literals.assign(x.args.begin() + 1, x.args.end());
    } else {
        return false;
    }
    if (!isCharColumn(*column))
        return false;
    std::vector<std::string> forms;
    for (const Expr* literal : literals) {
        if (literal->kind != Expr::Kind::String)
            return false;
        const std::vector<std::string> more = storedForms(c, column->declared, literal->b);
        if (more.empty())
            return false;
        forms.insert(forms.end(), more.begin(), more.end());
    }
    std::string list;
    for (const std::string& form : forms)
        list += (list.empty() ? "" : ", ") + sqlStringLiteral(QString::fromStdString(form)).toStdString();
    const std::string comparison = forms.size() == 1 ? " = " + list : " IN (" + list + ")";
    c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e),
                    {TextEdits::range(c.text.byteBegin(column->b), c.text.byteEnd(column->e)), TextEdits::text(comparison)});
    return true;
}

} // namespace

void blankPaddedComparisons(PassContext& c)
{
    for (const Expr& x : c.outline.exprs) {
        if (!comparesPadded(x) || (shortcuts().bareCharForms && bareColumn(c, x)))
            continue;
        const Expr& left = *x.args.front();
        c.wrap(left.b, left.e, "(", ") COLLATE ORA_BLANK_PADDED");
    }
}

} // namespace db::sqlite::dialect
