#pragma once
#include "../OracleErrors.h"
#include "../Outline.h"
#include "../Text.h"

namespace db::sqlite::dialect {

// Wraps `x` so that its value becomes `to` as Oracle converts implicitly: a date to text and
// back by the session's date format, a number to text and back by its numeric characters.
// Nothing when either type is unknown or they agree; ORA-00932 where Oracle has no conversion.
void convert(PassContext& c, const Expr& x, ValueType to);

} // namespace db::sqlite::dialect
