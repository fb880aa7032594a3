#pragma once
#include "OracleRewriter.h"
#include "Routines.h"
#include "Text.h"
#include "Typing.h"

namespace db::sqlite::dialect {

// BEGIN step; step; ... END; where a step is a procedure call, a DML statement or NULL. Each
// call becomes SELECT <routine>(...); the driver runs the steps inside one savepoint.
void plsqlBlock(const SqlText& text, const Routines& routines, const ColumnTypes& columns, const ParamTypes& binds,
                const TableColumns& tables, RewrittenSql& out);

} // namespace db::sqlite::dialect
