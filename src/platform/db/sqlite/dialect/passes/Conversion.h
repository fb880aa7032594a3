#pragma once
#include "../Outline.h"
#include "../Text.h"

namespace db::sqlite::dialect {

// Wraps `x` so that its value becomes `to` as Oracle converts implicitly: a date to text and
// back by the session's date format, a number to text and back by its numeric characters.
// Nothing when either type is unknown or they agree; ORA-00932 where Oracle has no conversion.
void convert(PassContext& c, const Expr& x, ValueType to);

// Oracle's message for two types that do not convert.
[[noreturn]] void inconsistentTypes(ValueType expected, ValueType got);

} // namespace db::sqlite::dialect
