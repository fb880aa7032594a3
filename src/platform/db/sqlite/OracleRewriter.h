#pragma once
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace db::sqlite {

class ServerModel;

// An Oracle statement turned into what the embedded engine runs. Structural rewrites only;
// Oracle's value semantics live in the registered SQL functions (OracleFunctions.h).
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
    std::map<std::string, Origin> columnOrigins;   // by result column name
    bool sensitive = false;                // the text holds a password: errors keep no detail of it
};

// The declared type of a table column ("DATE", "NUMBER(10)"), empty when unknown.
using DeclaredType = std::function<std::string(const RewrittenSql::Origin&)>;

// Throws DbError where Oracle rejects the statement in a way SQLite would not tell clearly
// (an unknown package member, a wrong argument count, an unterminated literal).
// `dateBinds` names (lower-case) the parameters bound as dates. With `declaredType`, a plain
// column's type decides what Oracle converts implicitly (a text compared with a DATE column,
// TO_CHAR or || of a date); without it, or for an expression, the form decides.
RewrittenSql rewriteOracle(std::string_view sql, const ServerModel& model,
                           const std::set<std::string>& dateBinds = {}, const DeclaredType& declaredType = {});

} // namespace db::sqlite
