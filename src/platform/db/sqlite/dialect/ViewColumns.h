#pragma once
#include "Outline.h"
#include "Text.h"
#include "Typing.h"
#include <map>
#include <string>
#include <string_view>

// A view keeps its columns' Oracle types with its definition: SQLite stores the text of
// CREATE VIEW as written, so a comment inside it carries, for each column, the declared type of
// the table column it reads or the type of the expression it computes. The typing of later
// statements reads the view's columns from it as a table's.
namespace db::sqlite::dialect {

// The comment for CREATE VIEW, placed after its AS; empty for any other statement.
std::string viewColumnsComment(const SqlText& text, const Outline& outline, const ColumnTypes& columns);
// The token after which the comment goes (the AS of CREATE VIEW), or -1.
int viewColumnsAt(const SqlText& text, const Outline& outline);

// The columns' declared types by upper-case name, read from a stored view definition.
std::map<std::string, std::string> viewColumns(std::string_view definition);

} // namespace db::sqlite::dialect
