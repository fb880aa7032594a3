#pragma once
#include <string_view>

// What a declared or cast type allows a value to be: how long a text, how many digits a number,
// which days a date.
namespace db::sqlite::dialect {

struct TypeShape {
    enum class Kind { Other, Text, Number, Date };
    Kind kind = Kind::Other;

    // Text: the most a value may hold, counted in bytes of UTF-8 or in characters; CHAR pads
    // shorter values with blanks to that length. 0 for a text of no stated limit (CLOB, LONG).
    int length = 0;
    bool characters = false;
    bool padded = false;

    // Number: rounded to `scale` digits after the point (a negative scale rounds left of it) and
    // refused with more than precision - scale digits before it. Unlimited for NUMBER, NUMBER(*)
    // and the floating types.
    bool limited = false;
    int precision = 38;
    int scale = 0;
};

// The shape of a type as written ("NUMBER(10, 3)", "VARCHAR2(20 CHAR)", "INTEGER", "DATE").
// Throws DbError where Oracle refuses the type's numbers: ORA-00902 for what is not a number,
// ORA-01727 and ORA-01728 for a precision or scale out of range, ORA-00910 for a length beyond
// what the type holds.
TypeShape typeShape(std::string_view type);

} // namespace db::sqlite::dialect
