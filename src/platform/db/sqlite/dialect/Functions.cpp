#include "Functions.h"
#include <unordered_map>
#include <unordered_set>

namespace db::sqlite::dialect {

namespace {

using R = Builtin::Result;

const std::unordered_map<std::string, Builtin>& builtins()
{
    static const std::unordered_map<std::string, Builtin> table = {
        // numbers
        {"ABS", {R::Number, {}, false, false, 1, 1}},
        {"CEIL", {R::Number, {}, false, false, 1, 1}},
        {"FLOOR", {R::Number, {}, false, false, 1, 1}},
        {"SIGN", {R::Number, {}, false, false, 1, 1}},
        {"MOD", {R::Number, {}, false, false, 2, 2}},
        {"REMAINDER", {R::Number, {}, false, false, 2, 2}},
        {"POWER", {R::Number, {}, false, false, 2, 2}},
        {"SQRT", {R::Number, {}, false, false, 1, 1}},
        {"EXP", {R::Number, {}, false, false, 1, 1}},
        {"LN", {R::Number, {}, false, false, 1, 1}},
        {"TO_NUMBER", {R::Number, {0}, false, false, 1, 3}},
        {"LENGTH", {R::Number, {0}, false, false, 1, 1}},
        {"INSTR", {R::Number, {0, 1}, false, false, 2, 4}},
        {"ASCII", {R::Number, {0}, false, false, 1, 1}},
        {"MONTHS_BETWEEN", {R::Number, {}, false, false, 2, 2}},
        {"TRUNC", {R::DateOrNumber, {}, false, false, 1, 2}},
        {"ROUND", {R::DateOrNumber, {}, false, false, 1, 2}},
        // texts
        {"TO_CHAR", {R::Text, {}, false, false, 1, 3}},
        {"UPPER", {R::Text, {0}, false, false, 1, 1}},
        {"LOWER", {R::Text, {0}, false, false, 1, 1}},
        {"INITCAP", {R::Text, {0}, false, false, 1, 1}},
        {"SUBSTR", {R::Text, {0}, false, false, 2, 3}},
        {"LPAD", {R::Text, {0, 2}, false, false, 2, 3}},
        {"RPAD", {R::Text, {0, 2}, false, false, 2, 3}},
        {"LTRIM", {R::Text, {0, 1}, false, false, 1, 2}},
        {"RTRIM", {R::Text, {0, 1}, false, false, 1, 2}},
        {"REPLACE", {R::Text, {0, 1, 2}, false, false, 2, 3}},
        {"TRANSLATE", {R::Text, {0, 1, 2}, false, false, 3, 3}},
        {"CONCAT", {R::Text, {0, 1}, false, false, 2, 2}},
        {"CHR", {R::Text, {}, false, false, 1, 1}},
        {"HEXTORAW", {R::Raw, {0}, false, false, 1, 1}},
        // dates
        {"TO_DATE", {R::Date, {0}, false, false, 1, 3}},
        {"ADD_MONTHS", {R::Date, {}, false, false, 2, 2}},
        {"LAST_DAY", {R::Date, {}, false, false, 1, 1}},
        {"NEXT_DAY", {R::Date, {1}, false, false, 2, 2}},
        // the type of an argument
        {"NVL", {R::FirstArgument, {}, false, false, 2, 2}},
        {"NVL2", {R::SecondArgument, {}, false, false, 3, 3}},
        {"COALESCE", {R::FirstArgument, {}, false, false, 2, -1}},
        {"NULLIF", {R::FirstArgument, {}, false, false, 2, 2}},
        {"DECODE", {R::ThirdArgument, {}, false, false, 3, -1}},
        {"GREATEST", {R::FirstArgument, {}, false, false, 1, -1}},
        {"LEAST", {R::FirstArgument, {}, false, false, 1, -1}},
        // aggregates
        {"COUNT", {R::Number, {}, true, false, 0, 1}},
        {"SUM", {R::Number, {}, true, false, 1, 1}},
        {"AVG", {R::Number, {}, true, false, 1, 1}},
        {"MAX", {R::FirstArgument, {}, true, false, 1, 1}},
        {"MIN", {R::FirstArgument, {}, true, false, 1, 1}},
        // analytic
        {"ROW_NUMBER", {R::Number, {}, false, true, 0, 0}},
        {"RANK", {R::Number, {}, false, true, 0, 0}},
        {"DENSE_RANK", {R::Number, {}, false, true, 0, 0}},
        {"NTILE", {R::Number, {}, false, true, 1, 1}},
        {"LAG", {R::FirstArgument, {}, false, true, 1, 3}},
        {"LEAD", {R::FirstArgument, {}, false, true, 1, 3}},
        {"FIRST_VALUE", {R::FirstArgument, {}, false, true, 1, 1}},
        {"LAST_VALUE", {R::FirstArgument, {}, false, true, 1, 1}},
    };
    return table;
}

} // namespace

const Builtin* findBuiltin(const std::string& upperName)
{
    const auto it = builtins().find(upperName);
    return it == builtins().end() ? nullptr : &it->second;
}

bool isUnimplementedBuiltin(const std::string& upperName)
{
    static const std::unordered_set<std::string> names = {
        "REGEXP_LIKE", "REGEXP_SUBSTR", "REGEXP_REPLACE", "REGEXP_INSTR", "REGEXP_COUNT", "LISTAGG", "XMLAGG",
        "WM_CONCAT", "SYS_CONTEXT", "USERENV", "SYS_GUID", "TO_TIMESTAMP", "TO_TIMESTAMP_TZ",
        "NUMTODSINTERVAL", "NUMTOYMINTERVAL", "TO_DSINTERVAL", "TO_YMINTERVAL", "NLSSORT", "SOUNDEX",
        "DUMP", "VSIZE", "RAWTOHEX", "TO_CLOB", "TO_NCHAR", "TO_BLOB", "STDDEV", "VARIANCE", "MEDIAN",
        "CORR", "COVAR_POP", "COVAR_SAMP", "PERCENTILE_CONT", "PERCENTILE_DISC", "CUME_DIST", "PERCENT_RANK",
        "RATIO_TO_REPORT", "BITAND", "LOG", "SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN", "ATAN2",
        "SINH", "COSH", "TANH", "NANVL", "WIDTH_BUCKET", "LNNVL", "ORA_HASH", "STANDARD_HASH", "COLLECT",
        "CAST_TO", "TZ_OFFSET", "FROM_TZ", "NEW_TIME", "SESSIONTIMEZONE", "DBTIMEZONE", "SYS_EXTRACT_UTC",
        "EMPTY_BLOB", "EMPTY_CLOB", "BFILENAME", "UID", "USERENV", "CONVERT", "UNISTR", "ASCIISTR", "COMPOSE",
        "DECOMPOSE", "NCHR", "LENGTHB", "SUBSTRB", "INSTRB", "REVERSE", "TREAT", "XMLELEMENT", "JSON_VALUE",
        "JSON_QUERY", "JSON_TABLE", "JSON_OBJECT", "JSON_ARRAY", "GROUPING", "GROUPING_ID", "GROUP_ID",
    };
    return names.count(upperName) != 0;
}

} // namespace db::sqlite::dialect
