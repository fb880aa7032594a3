#include "platform/db/sqlite/functions/Catalogue.h"
#include "Conversion.h"
#include "Passes.h"

// Oracle converts implicitly where types meet (SQL Language Reference, "Implicit Data
// Conversion"): a text compared with a date or a number is read as one; a date or number where
// text is wanted (LIKE, ||, a text function's argument) is written by the session's formats; a
// text in arithmetic is read as a number; DECODE, NVL, GREATEST and LEAST take the type of their
// leading argument; a value stored into a column takes the column's type. Dates and numbers do
// not convert into each other (ORA-00932).
namespace db::sqlite::dialect {

namespace {

// The side that Oracle converts when two values are compared.
void compare(PassContext& c, const Expr& l, const Expr& r)
{
    // Which side converts depends on both types: a value of unknown type met by a typed one is
    // refused, never compared on a guess.
    const auto rule = [&](const Expr& x, const Expr& other) {
        return c.outline.typedFromSchema && other.type != ValueType::Unknown && !typeless(x) ? IfUnknown::Refuse
                                                                                           : IfUnknown::Allow;
    };
    const ValueType lt = typeFor(l, "a comparison", rule(l, r));
    const ValueType rt = typeFor(r, "a comparison", rule(r, l));
    if (lt == ValueType::Unknown || rt == ValueType::Unknown || lt == rt)
        return;
    if (l.type == ValueType::Text)
        convert(c, l, r.type);
    else if (r.type == ValueType::Text)
        convert(c, r, l.type);
    else
        inconsistentTypes(l.type, r.type);
}

// `x IN (subquery)` and `x op ANY/ALL (subquery)`: the value and the subquery's column compared
// as any two values are, the text side converted (each branch's item when it is the column).
void compareWithQuery(PassContext& c, const Expr& l, const Query& q)
{
    const Select& first = *q.selects.front();
    if (first.openColumns || first.columns.size() != 1)
        return;
    const ValueType column = first.columns.front().type;
    const IfUnknown ifUnknown = c.outline.typedFromSchema && !typeless(l) ? IfUnknown::Refuse : IfUnknown::Allow;
    const ValueType value = column == ValueType::Unknown ? l.type : typeFor(l, "a comparison with a subquery", ifUnknown);
    if (value == ValueType::Unknown || column == ValueType::Unknown || value == column)
        return;
    if (value == ValueType::Text) {
        convert(c, l, column);
        return;
    }
    if (column != ValueType::Text)
        inconsistentTypes(value, column);
    for (const Select* s : q.selects) {
        if (s->items.size() != 1 || !s->items.front().expr)
            unimplemented(QStringLiteral("a comparison with a subquery of * over text"));
        convert(c, *s->items.front().expr, value);
    }
}

// Every known type must be the first known one (COALESCE, NULLIF, simple CASE).
void sameTypes(const std::vector<const Expr*>& values)
{
    ValueType first = ValueType::Unknown;
    for (const Expr* v : values) {
        if (v->type == ValueType::Unknown)
            continue;
        if (first == ValueType::Unknown)
            first = v->type;
        else if (v->type != first)
            inconsistentTypes(first, v->type);
    }
}

void decode(PassContext& c, const Expr& x)
{
    const std::vector<Expr*>& a = x.args;
    // Expression and search values in the first search value's type; results in the first result's.
    const ValueType search = a[1]->type;
    const ValueType result = x.type;
    convert(c, *a[0], search);
    size_t i = 1;
    for (; i + 1 < a.size(); i += 2) {
        if (i > 1)
            convert(c, *a[i], search);
        if (i > 1)
            convert(c, *a[i + 1], result);
    }
    if (i < a.size())
        convert(c, *a[i], result);
}

void call(PassContext& c, const Expr& x)
{
    const Builtin* b = findBuiltin(x.function);
    if (!b)
        return;
    for (int position : b->textArgs)
        if (position < int(x.args.size()) && x.args[size_t(position)]->type == ValueType::Date)
            convert(c, *x.args[size_t(position)], ValueType::Text);
    const std::string& f = x.function;
    if (f == "DECODE") {
        decode(c, x);
    } else if (f == "NVL" || f == "GREATEST" || f == "LEAST") {
        for (size_t i = 1; i < x.args.size(); ++i)
            convert(c, *x.args[i], x.args[0]->type);
    } else if (f == "NVL2") {
        convert(c, *x.args[2], x.args[1]->type);
    } else if (f == "COALESCE" || f == "NULLIF") {
        sameTypes({x.args.begin(), x.args.end()});
    }
}

void caseOperands(const Expr& x)
{
    if (!x.simpleCase)
        return;
    std::vector<const Expr*> compared{x.args[0]};
    const size_t pairsEnd = x.args.size() - (x.hasElse ? 1 : 0);
    for (size_t i = 1; i < pairsEnd; i += 2)
        compared.push_back(x.args[i]);
    sameTypes(compared);
}

void stored(PassContext& c)
{
    const Statement& st = c.outline.statement;
    if (st.kind == Statement::Kind::Insert && st.values.size() == st.insertTypes.size())
        for (size_t i = 0; i < st.values.size(); ++i)
            convert(c, *st.values[i], st.insertTypes[i]);
    if (st.kind == Statement::Kind::Update)
        for (const Assignment& a : st.assignments)
            convert(c, *a.value, a.type);
}

} // namespace

void implicitConversions(PassContext& c)
{
    for (const Expr& x : c.outline.exprs) {
        switch (x.kind) {
        case Expr::Kind::Compare:
        case Expr::Kind::In:
            for (size_t i = 1; i < x.args.size(); ++i)
                compare(c, *x.args[0], *x.args[i]);
            if (x.query && x.args.size() == 1)
                compareWithQuery(c, *x.args[0], *x.query);
            break;
        case Expr::Kind::Between:
            compare(c, *x.args[0], *x.args[1]);
            compare(c, *x.args[0], *x.args[2]);
            break;
        case Expr::Kind::Like:
            for (const Expr* a : x.args)
                convert(c, *a, ValueType::Text);
            break;
        case Expr::Kind::Arithmetic:
            for (const Expr* a : x.args) {
                if (c.text.isSymbol(x.op, "||")) {
                    if (a->type == ValueType::Date)
                        convert(c, *a, ValueType::Text);
                } else if (a->type == ValueType::Text) {
                    convert(c, *a, ValueType::Number);
                }
            }
            break;
        case Expr::Kind::Negate:
            convert(c, *x.args[0], ValueType::Number);
            break;
        case Expr::Kind::Call:
            call(c, x);
            break;
        case Expr::Kind::Case:
            caseOperands(x);
            break;
        default:
            break;
        }
    }
    stored(c);
}

} // namespace db::sqlite::dialect
