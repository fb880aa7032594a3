// Oracle's functions this engine does not run: a statement that calls one is refused by name
// (ORA-03001), never run as a stored routine of the same name or guessed at.
#include "Catalogue.h"

namespace db::sqlite {

void missingFunctions(Builtins& out)
{
    static const char* const names[] = {
        "LISTAGG", "XMLAGG",
        "WM_CONCAT", "SYS_CONTEXT", "USERENV", "SYS_GUID", "TO_TIMESTAMP", "TO_TIMESTAMP_TZ",
        "NUMTODSINTERVAL", "NUMTOYMINTERVAL", "TO_DSINTERVAL", "TO_YMINTERVAL", "NLSSORT", "SOUNDEX",
        "DUMP", "VSIZE", "RAWTOHEX", "TO_CLOB", "TO_NCHAR", "TO_BLOB", "STDDEV", "VARIANCE", "MEDIAN",
        "CORR", "COVAR_POP", "COVAR_SAMP", "PERCENTILE_CONT", "PERCENTILE_DISC", "CUME_DIST", "PERCENT_RANK",
        "RATIO_TO_REPORT", "BITAND", "LOG", "SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN", "ATAN2",
        "SINH", "COSH", "TANH", "NANVL", "WIDTH_BUCKET", "LNNVL", "ORA_HASH", "STANDARD_HASH", "COLLECT",
        "CAST_TO", "TZ_OFFSET", "FROM_TZ", "NEW_TIME", "SESSIONTIMEZONE", "DBTIMEZONE", "SYS_EXTRACT_UTC",
        "EMPTY_BLOB", "EMPTY_CLOB", "BFILENAME", "UID", "CONVERT", "UNISTR", "ASCIISTR", "COMPOSE",
        "DECOMPOSE", "NCHR", "LENGTHB", "SUBSTRB", "INSTRB", "REVERSE", "TREAT", "XMLELEMENT", "JSON_VALUE",
        "JSON_QUERY", "JSON_TABLE", "JSON_OBJECT", "JSON_ARRAY", "GROUPING", "GROUPING_ID", "GROUP_ID",
    };
    for (const char* name : names) {
        Builtin b;
        b.name = name;
        b.runs = Builtin::Runs::Missing;
        out.push_back(std::move(b));
    }
}

} // namespace db::sqlite
