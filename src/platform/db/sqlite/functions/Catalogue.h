#pragma once
// db/sqlite/functions: the SQL functions SQLite calls (one file per family), their catalogue and shared support.
// May include: db/sqlite/server, db/oracle, db/ core, SQLite, Qt Core and the standard library.
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace db::sqlite {

struct ServerSession;

// One function as the engine knows it, declared once beside its implementation: the front end
// reads its name, arguments and result type from here, and the connection registers it from
// here. An Oracle function this engine does not run is an entry too, refused by name.
struct Builtin {
    // The type of a call, as the function's reference page gives it.
    enum class Result {
        Number,
        Text,
        Date,
        FirstArgument,    // NVL, MAX, GREATEST...: the type of the first argument
        SecondArgument,   // NVL2
        ThirdArgument,    // DECODE: its first result
        DateOrNumber,     // TRUNC, ROUND: a date for a date, else a number
        Raw,              // bytes: no type of the three
    };
    enum class Runs {
        Ours,       // registered from `body` or `registerAs` under `name`
        Sqlite,     // SQLite's own function of that name already means what Oracle's does
        Internal,   // ours, called only by the rewritten statement (ORA_ADD...): no Oracle name
        Missing,    // Oracle has it, this engine does not: refused (ORA-03001)
    };
    using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

    std::string name;            // upper case
    Result result = Result::Number;
    int minArgs = 0;
    int maxArgs = -1;            // -1: any number
    std::vector<int> textArgs;   // argument positions Oracle reads as text
    bool aggregate = false;
    bool analyticOnly = false;   // ROW_NUMBER, RANK...: only with OVER
    bool condition = false;      // REGEXP_LIKE: stands where a condition does, never as a value
    Runs runs = Runs::Ours;
    Body body = nullptr;         // a scalar function, registered for each argument count it takes
    // An aggregate or window function of ours registers itself.
    void (*registerAs)(sqlite3*, const char* name, ServerSession*) = nullptr;
    bool deterministic = true;   // false: evaluated on every call (sequences, subquery guards)
    // Text results: the page says "the same data type as char", so a CHAR argument gives a CHAR
    // (compared blank-padded); every other text result is a VARCHAR2 (RTRIM, RPAD, REPLACE...).
    bool keepsChar = false;
};

using Builtins = std::vector<Builtin>;

// Every entry, each family's in its file's order.
const Builtins& catalogue();

// The Oracle function named `upperName` that this engine runs, or null.
const Builtin* findBuiltin(const std::string& upperName);
// An Oracle function this engine does not run (LISTAGG, XMLAGG...).
bool isUnimplementedBuiltin(const std::string& upperName);

// Registers every entry of ours on a connection; `session` must outlive it.
void registerCatalogue(sqlite3* db, ServerSession* session);

// Entry makers for the families' tables.
Builtin scalar(const char* name, Builtin::Result result, int minArgs, int maxArgs, Builtin::Body body,
               std::vector<int> textArgs = {});
Builtin internal(const char* name, Builtin::Result result, int minArgs, int maxArgs, Builtin::Body body,
                 bool deterministic = true);
Builtin sqlites(const char* name, Builtin::Result result, int minArgs, int maxArgs, std::vector<int> textArgs = {});
// The entry of a text function whose result has its first argument's type, CHAR or VARCHAR2.
Builtin keepingChar(Builtin b);

// The families, each declared by its own file.
void conversionFunctions(Builtins& out);
void numericFunctions(Builtins& out);
void textFunctions(Builtins& out);
void storedValueFunctions(Builtins& out);
void dateFunctions(Builtins& out);
void sequenceFunctions(Builtins& out);
void aggregateFunctions(Builtins& out);
void subqueryFunctions(Builtins& out);
void choiceFunctions(Builtins& out);      // NVL, DECODE, GREATEST... (OracleFunctions.cpp)
void analyticFunctions(Builtins& out);
void regexpFunctions(Builtins& out);      // REGEXP_LIKE, REGEXP_SUBSTR...
void missingFunctions(Builtins& out);
// Collations the text functions' comparisons use.
void registerTextCollations(sqlite3* db);

} // namespace db::sqlite
