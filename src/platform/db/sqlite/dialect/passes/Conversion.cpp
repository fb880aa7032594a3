#include "Conversion.h"
#include "../../../DbError.h"

namespace db::sqlite::dialect {

void convert(PassContext& c, const Expr& x, ValueType to)
{
    const ValueType from = x.type;
    if (from == ValueType::Unknown || to == ValueType::Unknown || from == to)
        return;
    if (from == ValueType::Date && to == ValueType::Text)
        c.wrap(x.b, x.e, "ORA_DATE_TEXT(", ")");
    else if (from == ValueType::Number && to == ValueType::Text)
        c.wrap(x.b, x.e, "TO_CHAR(", ")");
    else if (from == ValueType::Text && to == ValueType::Date)
        c.wrap(x.b, x.e, "TO_DATE(", ")");
    else if (from == ValueType::Text && to == ValueType::Number)
        c.wrap(x.b, x.e, "TO_NUMBER(", ")");
    else
        inconsistentTypes(to, from);
}

} // namespace db::sqlite::dialect
