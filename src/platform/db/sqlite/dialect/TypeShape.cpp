#include "TypeShape.h"
#include "../../DbError.h"
#include "SqlLexer.h"
#include <QString>
#include <cctype>
#include <string>
#include <vector>

namespace db::sqlite::dialect {

namespace {

// The type's words and the symbols and numbers inside its parentheses, blanks dropped.
std::vector<std::string> pieces(std::string_view type)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < type.size()) {
        const unsigned char ch = static_cast<unsigned char>(type[i]);
        if (std::isspace(ch)) {
            ++i;
        } else if (std::isalnum(ch) || ch == '_') {
            const size_t b = i;
            while (i < type.size() && (std::isalnum(static_cast<unsigned char>(type[i])) || type[i] == '_'))
                ++i;
            out.push_back(upperAscii(type.substr(b, i - b)));
        } else {
            out.emplace_back(1, type[i++]);
        }
    }
    return out;
}

[[noreturn]] void invalidDatatype()
{
    throw DbError(QStringLiteral("ORA-00902: invalid datatype"));
}

// A signed whole number; what no int holds counts as out of every range.
long wholeNumber(const std::vector<std::string>& p, size_t& k)
{
    const bool negative = k < p.size() && p[k] == "-";
    if (negative)
        ++k;
    if (k >= p.size() || p[k].empty() || p[k].find_first_not_of("0123456789") != std::string::npos)
        invalidDatatype();
    const long value = p[k].size() > 6 ? 999999 : std::stol(p[k]);
    ++k;
    return negative ? -value : value;
}

void numberShape(const std::vector<std::string>& p, size_t k, bool fixed, TypeShape& shape)
{
    shape.kind = TypeShape::Kind::Number;
    if (k >= p.size() || p[k] != "(") {
        // DECIMAL and NUMERIC without numbers are whole numbers; NUMBER holds any.
        shape.limited = fixed;
        return;
    }
    ++k;
    long precision = 38;
    const bool anyPrecision = k < p.size() && p[k] == "*";
    if (anyPrecision)
        ++k;
    else
        precision = wholeNumber(p, k);
    long scale = 0;
    const bool scaleGiven = k < p.size() && p[k] == ",";
    if (scaleGiven) {
        ++k;
        scale = wholeNumber(p, k);
    }
    if (k >= p.size() || p[k] != ")")
        invalidDatatype();
    if (precision < 1 || precision > 38)
        throw DbError(QStringLiteral("ORA-01727: numeric precision specifier is out of range (1 to 38)"));
    if (scale < -84 || scale > 127)
        throw DbError(QStringLiteral("ORA-01728: numeric scale specifier is out of range (-84 to 127)"));
    shape.limited = !(anyPrecision && !scaleGiven);
    shape.precision = int(precision);
    shape.scale = int(scale);
}

// CHAR and NCHAR hold at most 2000 bytes, VARCHAR2 and NVARCHAR2 4000 (standard string size).
void textShape(const std::vector<std::string>& p, size_t k, bool national, bool padded, TypeShape& shape)
{
    shape.kind = TypeShape::Kind::Text;
    shape.padded = padded;
    shape.characters = national;
    if (k >= p.size() || p[k] != "(") {
        shape.length = padded ? 1 : 0;   // CHAR without a length is CHAR(1)
        return;
    }
    ++k;
    const long length = wholeNumber(p, k);
    if (!national && k < p.size() && (p[k] == "CHAR" || p[k] == "BYTE")) {
        shape.characters = p[k] == "CHAR";
        ++k;
    }
    if (k >= p.size() || p[k] != ")")
        invalidDatatype();
    if (length < 1 || length > (padded ? 2000 : 4000))
        throw DbError(QStringLiteral("ORA-00910: specified length too long for its datatype"));
    shape.length = int(length);
}

} // namespace

TypeShape typeShape(std::string_view type)
{
    const std::vector<std::string> p = pieces(type);
    TypeShape shape;
    if (p.empty())
        return shape;
    const std::string& name = p.front();
    if (name == "INTEGER" || name == "INT" || name == "SMALLINT") {
        shape.kind = TypeShape::Kind::Number;
        shape.limited = true;
    } else if (name == "NUMBER" || name == "DECIMAL" || name == "NUMERIC" || name == "DEC") {
        numberShape(p, 1, name != "NUMBER", shape);
    } else if (name == "FLOAT" || name == "REAL" || name == "DOUBLE" || name == "BINARY_FLOAT"
               || name == "BINARY_DOUBLE") {
        shape.kind = TypeShape::Kind::Number;
    } else if (name == "VARCHAR2" || name == "VARCHAR") {
        textShape(p, 1, false, false, shape);
    } else if (name == "NVARCHAR2") {
        textShape(p, 1, true, false, shape);
    } else if (name == "CHAR" || name == "CHARACTER") {
        textShape(p, 1, false, true, shape);
    } else if (name == "NCHAR") {
        textShape(p, 1, true, true, shape);
    } else if (name == "DATE") {
        shape.kind = TypeShape::Kind::Date;
    } else if (name == "CLOB" || name == "NCLOB" || name == "TEXT" || (name == "LONG" && p.size() == 1)) {
        shape.kind = TypeShape::Kind::Text;
    }
    return shape;
}

} // namespace db::sqlite::dialect
