#pragma once
#include "platform/db/DbError.h"
#include "platform/db/oracle/ExactDecimal.h"
#include <QChar>
#include <QDateTime>
#include <QString>
#include <sqlite3.h>

// What the registered Oracle functions share: reading arguments as Oracle converts them,
// writing results, and turning a DbError into the statement's error.
namespace db::sqlite {

struct ServerSession;
struct DateLanguage;

using Args = sqlite3_value**;

inline ServerSession& session(sqlite3_context* ctx)
{
    return *static_cast<ServerSession*>(sqlite3_user_data(ctx));
}

// Oracle has no empty text: '' is null.
inline bool isNull(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

inline bool anyNull(int argc, Args argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return true;
    return false;
}

// True, with the result set to null, when any argument is null: the rule of most functions.
inline bool nullResult(sqlite3_context* ctx, int argc, Args argv)
{
    if (!anyNull(argc, argv))
        return false;
    sqlite3_result_null(ctx);
    return true;
}

inline bool isNumeric(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QString rawText(sqlite3_value* v);
QChar decimalOf(const ServerSession& s);
QChar groupOf(const ServerSession& s);

// A value converted to text as Oracle converts it implicitly.
QString textOf(sqlite3_value* v, const ServerSession& s);
// A value converted to a number as Oracle converts it implicitly (ORA-01722 otherwise).
double numberOf(sqlite3_value* v, const ServerSession& s);
// ORA_QUOT's value: a quotient to NUMBER's 38 digits, which a double does not hold, handed to
// the arithmetic function that reads it (the front end puts it nowhere else).
void resultQuotient(sqlite3_context* ctx, const Decimal& d);
bool quotientOf(sqlite3_value* v, Decimal& out);
// A result read by another arithmetic function or a comparison: as resultDecimal while a double
// holds its digits, otherwise every digit (resultQuotient).
void resultOperand(sqlite3_context* ctx, const Decimal& d);

// A number argument as the decimal it stands for, and as a double: false, with only the double,
// for a value that has no decimal 128 bits hold (infinities, beyond 10^36).
bool exactNumberOf(sqlite3_value* v, const ServerSession& s, Decimal& exact, double& value);
// Two values compared as numbers (-1, 0, 1), on their decimals: integers beyond 2^53 and
// decimals beyond 15 digits keep every digit. ORA-01722 for a text that is no number.
int compareNumbers(sqlite3_value* a, sqlite3_value* b, const ServerSession& s);
// An integer argument as Oracle takes it: the number cut to its whole part.
double wholeOf(sqlite3_value* v, const ServerSession& s);
// A date argument: a day count, or a text in the session's date format and language.
QDateTime dateOf(sqlite3_value* v, const ServerSession& s);
// The session's date language (ORA-12705 when the session names one the engine lacks).
const DateLanguage& languageOf(const ServerSession& s);

void resultText(sqlite3_context* ctx, const QString& text);
// Whole numbers come back as integers, so that they print and compare as Oracle's NUMBER.
void resultNumber(sqlite3_context* ctx, double d);
void resultDate(sqlite3_context* ctx, const QDateTime& dt);
// A decimal result: whole within 64 bits as the integer, otherwise the double nearest it.
void resultDecimal(sqlite3_context* ctx, const Decimal& d);

// Runs a function body; its DbError becomes the statement's error.
template <void (*Body)(sqlite3_context*, int, Args)>
void guarded(sqlite3_context* ctx, int argc, Args argv)
{
    try {
        Body(ctx, argc, argv);
    } catch (const DbError& e) {
        const QByteArray message = e.message().toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "ORA-06510: PL/SQL: unhandled user-defined exception", -1);
    }
}

// Registers `fn` under `name` for `argc` arguments (-1: any number).
void addFunction(sqlite3* db, const char* name, int argc, int flags, ServerSession* s,
                 void (*fn)(sqlite3_context*, int, Args));

} // namespace db::sqlite
