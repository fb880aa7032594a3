#pragma once
#include "Outline.h"
#include "Routines.h"
#include "Text.h"

namespace db::sqlite::dialect {

// Parses the tokens [begin, end) as one SELECT, INSERT, UPDATE, DELETE or the DDL the engine
// takes, into `outline`. Anything else is refused with the error Oracle gives for it, or with
// ORA-03001 naming a construct Oracle knows and this engine does not run. Throws DbError.
void parseStatement(const SqlText& text, const Routines& routines, Outline& outline, int begin, int end);

// The comma-separated arguments of a procedure call in [begin, end), into `outline`.
std::vector<Expr*> parseArguments(const SqlText& text, const Routines& routines, Outline& outline, int begin, int end);

} // namespace db::sqlite::dialect
