#pragma once
#include "Outline.h"
#include <string>
#include <vector>

namespace db::sqlite::dialect {

// Oracle's built-in functions as the front end knows them: what type a call has and which of its
// arguments Oracle reads as text.
struct Builtin {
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
    Result result;
    std::vector<int> textArgs;   // argument positions read as text (-1: every one)
    bool aggregate = false;
    bool analyticOnly = false;   // ROW_NUMBER, RANK...: only with OVER
    int minArgs = 0;
    int maxArgs = -1;            // -1: any number
};

// The built-in named `upperName`, or null when Oracle has no such function.
const Builtin* findBuiltin(const std::string& upperName);

// An Oracle built-in this engine does not run (REGEXP_LIKE, LISTAGG...).
bool isUnimplementedBuiltin(const std::string& upperName);

} // namespace db::sqlite::dialect
