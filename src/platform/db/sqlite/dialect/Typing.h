#pragma once
#include "OracleRewriter.h"
#include "Outline.h"
#include "Text.h"
#include <functional>
#include <map>
#include <string>

namespace db::sqlite::dialect {

// The declared type of a table column ("DATE", "NUMBER(10)"), empty when there is no such column.
using ColumnTypes = std::function<std::string(const ColumnRef&)>;
// A table's schema and columns, for the target of an INSERT, UPDATE or DELETE.
using TableColumns = TableDeclaration;
// Parameter types by lower-case name; a parameter not named has no known type.
using ParamTypes = std::map<std::string, ValueType>;

ValueType valueTypeOf(const std::string& declared);

// The typing pass: resolves every column name against the FROM items in scope and gives every
// expression its type, from declared column types, literals, binds and functions, as Oracle
// types them. Throws DbError where Oracle rejects the statement for its types or names
// (ORA-00932, ORA-00975, ORA-00904 for a quoted name whose case does not match).
// An INSERT without a column list gets the table's columns from `tables`.
void typeStatement(const SqlText& text, Outline& outline, const ColumnTypes& columns, const ParamTypes& binds,
                   const TableColumns& tables = {});

// A value compared with a typed one whose own type is unknown (a null literal and a bind bound to
// a null need none): where one is left, Oracle's choice of the side to convert was not made, and
// the rewrite must have refused the statement. Null when there is none.
const Expr* untypedComparisonOperand(const Outline& outline);

// The same for the arguments of a procedure call, which name no table.
void typeExpressions(const SqlText& text, Outline& outline, const std::vector<Expr*>& exprs, const ColumnTypes& columns,
                     const ParamTypes& binds);

} // namespace db::sqlite::dialect
