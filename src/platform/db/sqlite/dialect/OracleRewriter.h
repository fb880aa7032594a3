#pragma once
// db/sqlite/dialect: the Oracle front end (lexer, outline, typing, rewrite passes) that turns Oracle SQL into SQLite's.
// May include: db/sqlite/functions (the catalogue), db/sqlite/server, db/oracle, db/ core.
#include "platform/db/Types.h"
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace db::sqlite {

class ServerModel;

// An Oracle statement turned into what the embedded engine runs, or refused with the error
// Oracle gives (or ORA-03001 naming what this engine does not run). Nothing is ever passed on
// half-rewritten.
struct RewrittenSql {
    enum class Kind {
        Statement,    // one SQLite statement
        Block,        // a PL/SQL block: its steps run all-or-nothing
        SetRole,      // SET ROLE: checked by the server model, never sent as SQL
        Transaction,  // COMMIT or ROLLBACK
    };
    struct Role {
        QString name;
        QString password;
    };

    // The table column a result column's value comes from, when SQLite cannot tell its
    // declared type (a scalar subquery, MAX of a column...).
    struct Origin {
        std::string schema;   // empty when the table was named without one
        std::string table;
        std::string column;
    };

    Kind kind = Kind::Statement;
    std::vector<std::string> statements;   // UTF-8; a block has one per step
    std::vector<Role> roles;               // SET ROLE; empty for SET ROLE NONE
    std::set<std::string> quotedNames;     // identifiers written in double quotes
    std::set<std::string> dateColumns;     // result columns whose expression is a date
    std::set<std::string> numberColumns;   // result columns whose expression is a number
    std::set<std::string> textColumns;     // result columns whose expression is text
    std::map<std::string, Origin> columnOrigins;   // by result column name
    bool sensitive = false;                // the text holds a password: errors keep no detail of it
};

// The declared type of a table column ("DATE", "NUMBER(10)"), empty when there is no such column.
using DeclaredType = std::function<std::string(const RewrittenSql::Origin&)>;
// A table's schema and its columns in their declared order; no columns when there is no such
// table. An unqualified name is the table SQLite would take.
struct DeclaredTable {
    std::string schema;
    std::vector<std::string> columns;
};
using TableDeclaration = std::function<DeclaredTable(const std::string& schema, const std::string& table)>;
// The parameters' types by lower-case name.
using BindTypes = std::map<std::string, ParamType>;

// Throws DbError where Oracle rejects the statement, or where it leaves what this engine runs.
// Column types come from `declaredType`; without it only literals, binds and functions type
// the expressions, and no implicit conversion of a column is made. `declaredTable` names the
// columns of an INSERT without a column list, and the schema an error names.
RewrittenSql rewriteOracle(std::string_view sql, const ServerModel& model, const BindTypes& binds = {},
                           const DeclaredType& declaredType = {}, const TableDeclaration& declaredTable = {});

} // namespace db::sqlite
