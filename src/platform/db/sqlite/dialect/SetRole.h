#pragma once
#include "OracleRewriter.h"
#include "SqlLexer.h"

namespace db::sqlite::dialect {

// SET ROLE { NONE | role [IDENTIFIED BY password] [, ...] }. The password never goes into SQL
// text nor into an error.
RewrittenSql setRole(std::string_view sql, const std::vector<Token>& toks);

} // namespace db::sqlite::dialect
