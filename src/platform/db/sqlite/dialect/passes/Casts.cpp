#include "../../../DbError.h"
#include "Conversion.h"
#include "Passes.h"
#include <QString>
#include <cstdlib>

// SQLite's CAST reads '05/02/2024' AS DATE as the number 5; Oracle's converts by the session's
// formats. Each CAST becomes the conversion Oracle makes. A number cast to a type with a scale
// (INTEGER, NUMBER(p), NUMBER(p,s), DECIMAL) is rounded to it and must fit its precision.
namespace db::sqlite::dialect {

namespace {

// The precision and scale of a numeric cast type, as "p, s"; empty when it keeps any number
// (NUMBER, NUMBER(*), FLOAT).
std::string numberShape(const SqlText& t, const Expr& x)
{
    const std::string& type = x.castType;
    if (type == "INTEGER" || type == "INT" || type == "SMALLINT")
        return "38, 0";
    if (type != "NUMBER" && type != "DECIMAL" && type != "NUMERIC")
        return {};
    const bool fixed = type != "NUMBER";   // DECIMAL and NUMERIC default to scale 0
    int k = x.castTypeB + 1;
    if (k >= x.castTypeE || !t.isSymbol(k, "("))
        return fixed ? "38, 0" : std::string();
    // A signed whole number at `k`, stepped past.
    const auto whole = [&](long& out) {
        const bool negative = t.isSymbol(k, "-");
        if (negative)
            ++k;
        const std::string digits = k < x.castTypeE ? std::string(t.text(k)) : std::string();
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            throw DbError(QStringLiteral("ORA-00902: invalid datatype"));
        out = digits.size() > 6 ? 999999 : std::strtol(digits.c_str(), nullptr, 10);
        out = negative ? -out : out;
        ++k;
    };
    ++k;
    long precision = 38;
    const bool anyPrecision = t.isSymbol(k, "*");
    if (anyPrecision)
        ++k;
    else
        whole(precision);
    long scale = 0;
    const bool scaleGiven = t.isSymbol(k, ",");
    if (scaleGiven) {
        ++k;
        whole(scale);
    }
    if (precision < 1 || precision > 38)
        throw DbError(QStringLiteral("ORA-01727: numeric precision specifier is out of range (1 to 38)"));
    if (scale < -84 || scale > 127)
        throw DbError(QStringLiteral("ORA-01728: numeric scale specifier is out of range (-84 to 127)"));
    if (anyPrecision && !scaleGiven)
        return {};
    return std::to_string(precision) + ", " + std::to_string(scale);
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
