#pragma once

// The engine's shortcuts: forms it runs that give the same answer as the plain one, only faster.
// Each can be switched off, so that a test can run the same statements both ways and compare the
// answers (a difference is a fault of the shortcut). All are on unless a test turns one off; the
// statement text and the values with all of them on are what the engine always runs.
namespace db::sqlite {

struct Shortcuts {
    bool bareCharForms = true;      // a CHAR column = literals as SQLite's own = over its stored forms
    bool subqueryCache = true;      // a correlated scalar subquery runs once per outer values
    bool sharedWindowSort = true;   // whole-partition aggregates sorted as the ORDER BY, sorted once
    // + - * of 64-bit integers without the decimal type. (Division's integer branch is no
    // shortcut: the decimal quotient is a double, so a whole quotient past 2^53 needs it.)
    bool integerArithmetic = true;
};

// The process's switches; only tests change them, before they run statements.
inline Shortcuts& shortcuts()
{
    static Shortcuts switches;
    return switches;
}

} // namespace db::sqlite
