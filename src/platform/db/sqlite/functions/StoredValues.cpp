// What a column's declared type does to a value stored in it, where SQLite's own column types
// do nothing: ORA_STORED_TEXT(value, length, characters, padded, 'column') for VARCHAR2 and CHAR,
// ORA_STORED_DATE(value) for DATE, ORA_STORED_NUMBER(value) for NUMBER without a precision.
// Numbers are fitted to NUMBER(p, s) by ORA_NUMBER_CAST.
#include "Catalogue.h"
#include "FunctionSupport.h"
#include "platform/db/oracle/OracleDate.h"
#include <QByteArray>

namespace db::sqlite {

namespace {

qsizetype codePoints(const QByteArray& utf8)
{
    qsizetype n = 0;
    for (char ch : utf8)
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// The text Oracle stores: the value as text, blank-padded to the length of a CHAR column; a
// longer one is ORA-12899 naming the column and both lengths, in bytes or in characters as the
// column counts them.
void storedText(sqlite3_context* ctx, int, Args argv)
{
    if (isNull(argv[0]) || sqlite3_value_type(argv[0]) == SQLITE_BLOB) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const ServerSession& s = session(ctx);
    QByteArray utf8 = sqlite3_value_type(argv[0]) == SQLITE_TEXT
        ? QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]))
        : textOf(argv[0], s).toUtf8();
    const qsizetype maximum = sqlite3_value_int64(argv[1]);
    const bool characters = sqlite3_value_int(argv[2]) != 0;
    const qsizetype actual = characters ? codePoints(utf8) : utf8.size();
    if (actual > maximum)
        throw DbError(QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                          .arg(rawText(argv[4]))
                          .arg(actual)
                          .arg(maximum));
    if (sqlite3_value_int(argv[3]) != 0)
        utf8.append(QByteArray(maximum - actual, ' '));
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A date: a day count within the years Oracle holds (ORA-01841 beyond them), or a text read by
// the session's date format, as a bound text of no declared type arrives.
void storedDate(sqlite3_context* ctx, int, Args argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (isNull(argv[0]) || type == SQLITE_BLOB) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QDateTime date = dateOf(argv[0], session(ctx));
    if (!date.isValid())
        throw DbError(QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    resultDate(ctx, date);   // in whole seconds, as a DATE holds
}

// A NUMBER: a text read as the session reads a number (its decimal character; ORA-01722 when it
// is none), a whole double as the integer it is, so that an id written 1234567890123456.0 or bound
// as a float keeps every digit and compares as the integer.
void storedNumber(sqlite3_context* ctx, int, Args argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (type == SQLITE_INTEGER || type == SQLITE_BLOB) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    Decimal exact;
    double value = 0;
    if (exactNumberOf(argv[0], session(ctx), exact, value))
        resultDecimal(ctx, exact);
    else
        resultNumber(ctx, value);
}

} // namespace

void storedValueFunctions(Builtins& out)
{
    using R = Builtin::Result;
    // What a column keeps of a value: its declared type's rules (the front end's stored-value pass).
    out.push_back(internal("ORA_STORED_TEXT", R::Text, 5, 5, guarded<storedText>));
    out.push_back(internal("ORA_STORED_DATE", R::Date, 1, 1, guarded<storedDate>));
    out.push_back(internal("ORA_STORED_NUMBER", R::Number, 1, 1, guarded<storedNumber>));
}

} // namespace db::sqlite
