#pragma once
#include "platform/db/sqlite/server/ServerModel.h"
#include <deque>
#include <string>
#include <vector>

// The outline of one Oracle statement: query blocks, FROM items, select items, conditions and
// expressions, each with its token range [b, e). The parser fills the shape, the typing pass the
// types and names, and the rewrite passes read both to replace token ranges of the text.
namespace db::sqlite::dialect {

enum class ValueType { Unknown, Number, Text, Date };

struct Query;
struct Select;
struct Source;
struct SelectItem;

// A table column a value is read from.
struct ColumnRef {
    std::string schema;   // empty when the table was named without one
    std::string table;
    std::string column;
    bool valid() const { return !column.empty(); }
};

struct Expr {
    enum class Kind {
        Number,       // numeric literal
        String,       // text literal ('' is Oracle's null)
        Null,
        Bind,         // :name
        Name,         // column, pseudo-column, sequence value or zero-argument routine
        Call,         // f(args), aggregates and analytic functions included
        Negate,       // unary - or +
        Arithmetic,   // + - * / ||, args = {left, right}
        Compare,      // = <> != ^= < > <= >=; against ANY/ALL a list (args[1..]) or a subquery
        And,
        Or,
        Not,
        IsNull,
        Like,         // args = {value, pattern[, escape]}
        In,           // args = {value, elements...} or a subquery
        Between,      // args = {value, low, high}
        Exists,
        Case,         // simple: args[0] is the operand; then WHEN/THEN pairs, then ELSE
        Cast,
        Subquery,     // a query used as a value
        Paren,        // (e) or (e1, e2, ...)
        DateLiteral,  // DATE 'yyyy-mm-dd'
        Trim,         // TRIM([LEADING|TRAILING|BOTH] [c FROM] s): args = {s[, c]}
        Extract,      // EXTRACT(field FROM d): args = {d}
    };
    enum class Pseudo { None, Sysdate, User, Rownum, Rowid, NextVal, CurrVal, Routine };

    Kind kind = Kind::Null;
    int b = 0;                    // tokens [b, e)
    int e = 0;
    int op = -1;                  // the operator's token; for a Call, its '('
    std::vector<Expr*> args;
    Query* query = nullptr;       // Exists, Subquery, In and Compare over a subquery
    bool negated = false;         // NOT LIKE, NOT IN, NOT BETWEEN, IS NOT NULL
    bool quantified = false;      // Compare with ANY/ALL/SOME

    // Name and Call.
    std::vector<std::string> parts;   // Oracle names: upper-case unless written in quotes
    std::vector<int> partToks;
    std::vector<bool> quoted;
    int outerMark = -1;           // token of the '(' of a (+) after the column
    Pseudo pseudo = Pseudo::None;
    const ServerModel::Routine* routine = nullptr;
    std::string function;         // Call: upper-case name when it is a built-in
    bool star = false;            // COUNT(*)
    bool analytic = false;        // OVER (...)
    bool distinct = false;        // an aggregate of DISTINCT values
    int close = -1;               // Call: its ')'
    std::vector<Expr*> window;    // PARTITION BY and ORDER BY expressions of OVER (...)

    // Case.
    bool simpleCase = false;
    bool hasElse = false;

    // Cast: the target type's first word, upper-case, and its tokens.
    std::string castType;
    int castTypeB = -1;
    int castTypeE = -1;

    // Trim: LEADING, TRAILING or BOTH.
    std::string trimMode = "BOTH";

    // Extract: the field, upper-case (YEAR, MONTH, DAY, HOUR...).
    std::string field;

    // Filled by the typing pass.
    ValueType type = ValueType::Unknown;
    bool blankPadded = false;      // Oracle's CHAR: a text literal, a CHAR column, USER...
    bool aggregate = false;        // holds an aggregate of its own query level
    Source* source = nullptr;      // Name: the FROM item the column was found in
    SelectItem* alias = nullptr;   // Name in ORDER BY: the select item it names
    ColumnRef column;              // Name: the table column, when it is one
    std::string declared;          // Name: that column's declared type ("CHAR(1)")
    Select* level = nullptr;       // Name: the query block whose FROM holds the column
    bool derived = false;          // Name: read from a query's result column, CHAR as that column is
};

// What a rule that depends on a value's type does when the type cannot be known: refuse the
// statement (ORA-03001 naming the rule), or go on because the rule holds for any type.
enum class IfUnknown { Refuse, Allow };

// A value no type-dependent rule waits for: a null literal, a bind of no type (bound to a null),
// ROWID (SQLite's own integer compares as it stores it), and a stored routine's result, whose
// type the server model does not declare.
inline bool typeless(const Expr& x)
{
    return x.kind == Expr::Kind::Null || x.kind == Expr::Kind::Bind || x.routine != nullptr
        || x.pseudo == Expr::Pseudo::Routine || x.pseudo == Expr::Pseudo::Rowid;
}

// The type a type-dependent rule reads. A rule never reads `Expr::type` as Unknown by accident:
// with IfUnknown::Refuse an unknown type throws DbError naming `rule`.
ValueType typeFor(const Expr& x, const char* rule, IfUnknown ifUnknown);

struct SelectItem {
    int b = 0;
    int e = 0;
    Expr* expr = nullptr;         // null for * and t.*
    bool star = false;
    std::string starQual;         // t of t.*; empty for *
    int aliasTok = -1;
    std::string name;             // the result column's name as Oracle reports it
    bool named = false;           // an alias, or a plain column
    // Filled by the typing pass.
    ValueType type = ValueType::Unknown;
    ColumnRef column;             // where the value comes from, when one column's
    bool blankPadded = false;     // a CHAR value
    int charLength = -1;          // a CHAR value's length when known (a CHAR(n) column, a literal)
};

struct Source {
    enum class Kind { Table, Derived, Group };   // Group: ( join ) in parentheses
    Kind kind = Kind::Table;
    int b = 0;
    int e = 0;
    std::string schema;
    std::string table;
    std::string alias;            // the table's name when it has no alias
    bool quotedTable = false;
    Query* query = nullptr;       // Derived, or a WITH query named by a Table
    // Joined to what comes before it in its FROM entry (none for the entry's first source).
    enum class Join { None, Inner, Left, Right, Full, Cross, Natural };
    Join join = Join::None;
    Expr* on = nullptr;
    std::vector<std::string> usingColumns;
    std::vector<Source*> members; // Group: the sources inside the parentheses
};

// One comma-separated item of a FROM list: a source with the joins attached to it.
struct FromEntry {
    int b = 0;
    int e = 0;
    std::vector<Source*> chain;
    bool simple() const { return chain.size() == 1 && chain.front()->kind == Source::Kind::Table; }
};

struct Select {
    int b = 0;
    int e = 0;
    int uniqueTok = -1;           // UNIQUE, Oracle's DISTINCT
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromEntry> from;
    std::vector<Source*> sources; // every source of the FROM clause, joined ones included
    Expr* where = nullptr;
    std::vector<Expr*> groupBy;
    Expr* having = nullptr;
    Select* parent = nullptr;     // the block a correlated name may come from
    Query* query = nullptr;       // the query this block belongs to
    bool aggregate = false;       // an aggregate in the select list or HAVING
    bool grouped = false;
    // Filled by the typing pass: the result columns, stars over derived tables expanded.
    std::vector<SelectItem> columns;
    bool openColumns = false;     // a star over a table: more columns than `columns` names
};

struct OrderItem {
    int b = 0;
    int e = 0;
    Expr* expr = nullptr;
    int directionTok = -1;
    bool nulls = false;           // NULLS FIRST/LAST written
    bool nullsPlaced = false;     // a rewrite has placed the nulls already
};

struct Query {
    int b = 0;
    int e = 0;
    struct With {
        std::string name;
        std::vector<std::string> columns;
        Query* query = nullptr;
    };
    std::vector<With> with;
    std::vector<Select*> selects;   // joined by the set operators
    std::vector<int> setOps;        // token of each set operator
    std::vector<OrderItem> orderBy;
    Select* outer = nullptr;        // the block this query is nested in
    Query* withOwner = nullptr;     // the query whose WITH names are visible here
    const std::vector<SelectItem>& items() const;   // the first block's result columns
};

struct Assignment {
    int firstTok = -1;                     // the first token of a qualified column
    int columnTok = -1;
    std::vector<std::string> qualifier;    // the table (or alias) named before the column
    std::string column;
    Expr* value = nullptr;
    ValueType type = ValueType::Unknown;   // the column's, filled by the typing pass
    std::string declared;                  // the column's declared type, filled by the typing pass
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, Ddl };
    Kind kind = Kind::Select;
    Query* query = nullptr;          // Select, and INSERT ... SELECT
    Source* target = nullptr;        // Insert, Update, Delete
    Select* targetBlock = nullptr;   // the scope of the target's conditions and values
    int verbTok = 0;
    bool deleteHasFrom = true;
    int aliasTok = -1;               // UPDATE and DELETE alias
    bool aliasHasAs = false;
    std::vector<std::string> insertColumns;   // every column of the table when none is named
    std::vector<ValueType> insertTypes;  // the columns' types, filled by the typing pass
    std::vector<std::string> insertDeclared;  // the columns' declared types, filled by the typing pass
    std::string targetSchema;        // the schema that holds the target, filled by the typing pass
    std::vector<Expr*> values;
    std::vector<Assignment> assignments;
    Expr* where = nullptr;
};

// The nodes live as long as the outline; pointers between them stay valid.
struct Outline {
    Statement statement;
    // The columns were typed from the schema: an unknown type is one that cannot be known, not one
    // that was not asked for (a statement rewritten without the schema converts no column).
    bool typedFromSchema = false;
    std::deque<Expr> exprs;
    std::deque<Select> selects;
    std::deque<Query> queries;
    std::deque<Source> sources;
    std::vector<std::vector<OrderItem>> windowOrders;   // the ORDER BY of each OVER (...)

    Expr* newExpr(Expr::Kind kind, int b)
    {
        exprs.emplace_back();
        exprs.back().kind = kind;
        exprs.back().b = b;
        return &exprs.back();
    }
};

inline const std::vector<SelectItem>& Query::items() const { return selects.front()->columns; }

} // namespace db::sqlite::dialect
