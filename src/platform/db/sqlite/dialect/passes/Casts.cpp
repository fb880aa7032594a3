#include "Conversion.h"
#include "../TypeShape.h"
#include "Passes.h"

// SQLite's CAST reads '05/02/2024' AS DATE as the number 5; Oracle's converts by the session's
// formats. Each CAST becomes the conversion Oracle makes. A number cast to a type with a scale
// (INTEGER, NUMBER(p), NUMBER(p,s), DECIMAL) is rounded to it and must fit its precision.
namespace db::sqlite::dialect {

namespace {

// The precision and scale of a numeric cast type, as "p, s"; empty when it keeps any number
// (NUMBER, NUMBER(*), FLOAT).
std::string numberShape(const SqlText& t, const Expr& x)
{
    const TypeShape shape = typeShape(t.text(x.castTypeB, x.castTypeE));
    if (shape.kind != TypeShape::Kind::Number || !shape.limited)
        return {};
    return std::to_string(shape.precision) + ", " + std::to_string(shape.scale);
}

} // namespace

void casts(PassContext& c)
{
    for (const Expr& x : c.outline.exprs) {
        if (x.kind != Expr::Kind::Cast)
            continue;
        const Expr& value = *x.args[0];
        std::string function;
        switch (x.type) {
        case ValueType::Date:
            if (value.type == ValueType::Number)
                inconsistentTypes(ValueType::Date, ValueType::Number);
            if (value.type != ValueType::Date)
                function = "TO_DATE";
            break;
        case ValueType::Number: {
            if (value.type == ValueType::Date)
                inconsistentTypes(ValueType::Number, ValueType::Date);
            const std::string shape = numberShape(c.text, x);
            if (!shape.empty()) {
                const std::string read = value.type == ValueType::Number ? "" : "TO_NUMBER";
                c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e),
                                {TextEdits::text("ORA_NUMBER_CAST(" + read + "("),
                                 TextEdits::range(c.text.byteBegin(value.b), c.text.byteEnd(value.e)),
                                 TextEdits::text("), " + shape + ")")});
                continue;
            }
            if (value.type != ValueType::Number)
                function = "TO_NUMBER";
            break;
        }
        case ValueType::Text:
            function = value.type == ValueType::Date ? "ORA_DATE_TEXT" : value.type == ValueType::Text ? "" : "TO_CHAR";
            break;
        case ValueType::Unknown:
            continue;
        }
        const int vb = c.text.byteBegin(value.b);
        const int ve = c.text.byteEnd(value.e);
        c.edits.replace(c.text.byteBegin(x.b), c.text.byteEnd(x.e),
                        {TextEdits::text(function + "("), TextEdits::range(vb, ve), TextEdits::text(")")});
    }
}

} // namespace db::sqlite::dialect
