#include "OracleFunctions.h"
#include "Catalogue.h"
#include "FunctionSupport.h"
#include "platform/db/oracle/OracleDate.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "Utf8Text.h"
#include "platform/db/sqlite/server/SqliteValues.h"
#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace db::sqlite {

namespace {

void nvl(sqlite3_context* ctx, int, Args argv)
{
    sqlite3_value* chosen = isNull(argv[0]) ? argv[1] : argv[0];
    if (isNull(chosen))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, chosen);
}

// NVL2's value has the type of its second argument (when that is not null).
void nvl2(sqlite3_context* ctx, int, Args argv)
{
    const ServerSession& s = session(ctx);
    sqlite3_value* chosen = isNull(argv[0]) ? argv[2] : argv[1];
    if (isNull(chosen))
        sqlite3_result_null(ctx);
    else if (sqlite3_value_type(argv[1]) == SQLITE_TEXT && isNumeric(chosen))
        resultText(ctx, textOf(chosen, s));
    else if (isNumeric(argv[1]) && sqlite3_value_type(chosen) == SQLITE_TEXT)
        resultNumber(ctx, numberOf(chosen, s));
    else
        sqlite3_result_value(ctx, chosen);
}

void coalesce(sqlite3_context* ctx, int argc, Args argv)
{
    if (argc < 2)
        throw DbError(QStringLiteral("ORA-00938: not enough arguments for function"));
    for (int i = 0; i < argc; ++i) {
        if (!isNull(argv[i])) {
            sqlite3_result_value(ctx, argv[i]);
            return;
        }
    }
    sqlite3_result_null(ctx);
}

// GREATEST and LEAST compare in the type of the first argument: numbers as numbers (the
// others converted, ORA-01722 when they are no numbers), anything else as text, byte by byte.
// A null argument makes the value null.
template <bool Greatest>
void extreme(sqlite3_context* ctx, int argc, Args argv)
{
    if (argc < 1)
        throw DbError(QStringLiteral("ORA-00938: not enough arguments for function"));
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    if (isNumeric(argv[0])) {
        sqlite3_value* best = argv[0];
        for (int i = 1; i < argc; ++i) {
            const int order = compareNumbers(argv[i], best, s);
            if (Greatest ? order > 0 : order < 0)
                best = argv[i];
        }
        if (sqlite3_value_type(best) == SQLITE_INTEGER)
            sqlite3_result_value(ctx, best);
        else
            resultNumber(ctx, numberOf(best, s));
        return;
    }
    QByteArray best = textOf(argv[0], s).toUtf8();
    for (int i = 1; i < argc; ++i) {
        const QByteArray v = textOf(argv[i], s).toUtf8();
        if (Greatest ? v > best : v < best)
            best = v;
    }
    sqlite3_result_text64(ctx, best.constData(), sqlite3_uint64(best.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Two values compared as texts, byte by byte as Oracle compares (NLS_COMP BINARY).
bool sameText(sqlite3_value* a, sqlite3_value* b, const ServerSession& s)
{
    if (sqlite3_value_type(a) == SQLITE_TEXT && sqlite3_value_type(b) == SQLITE_TEXT)
        return sqlite3_value_bytes(a) == sqlite3_value_bytes(b)
            && std::memcmp(sqlite3_value_text(a), sqlite3_value_text(b), size_t(sqlite3_value_bytes(a))) == 0;
    thread_local std::string x, y;
    x.clear();
    y.clear();
    if (appendUtf8Text(x, a, s) && appendUtf8Text(y, b, s))
        return x == y;
    return textOf(a, s) == textOf(b, s);
}

// DECODE compares in the type of the first search value (null matching null) and returns a
// value of the type of the first result.
void decode(sqlite3_context* ctx, int argc, Args argv)
{
    if (argc < 3)
        throw DbError(QStringLiteral("ORA-00938: not enough arguments for function"));
    const ServerSession& s = session(ctx);
    sqlite3_value* expr = argv[0];
    const bool numeric = isNumeric(argv[1]);
    auto matches = [&](sqlite3_value* search) {
        if (isNull(expr) || isNull(search))
            return isNull(expr) && isNull(search);
        if (numeric)
            return compareNumbers(expr, search, s) == 0;
        return sameText(expr, search, s);
    };
    sqlite3_value* chosen = nullptr;
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (matches(argv[i])) {
            chosen = argv[i + 1];
            break;
        }
    }
    if (!chosen && i < argc)
        chosen = argv[i];
    if (!chosen || isNull(chosen)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int resultType = sqlite3_value_type(argv[2]);
    if ((resultType == SQLITE_TEXT || resultType == SQLITE_NULL) && isNumeric(chosen))
        resultText(ctx, textOf(chosen, s));
    else if ((resultType == SQLITE_INTEGER || resultType == SQLITE_FLOAT) && !isNumeric(chosen)
             && sqlite3_value_type(chosen) == SQLITE_TEXT)
        resultNumber(ctx, numberOf(chosen, s));
    else
        sqlite3_result_value(ctx, chosen);
}

// A date written without a format: the session's.
void dateText(sqlite3_context* ctx, int, Args argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, formatDate(dateOf(argv[0], session(ctx)), session(ctx).dateFormat, languageOf(session(ctx))));
}

void sysdate(sqlite3_context* ctx, int, Args)
{
    const auto& clock = ServerModel::instance().clock;   // a test may skew the server's clock
    resultDate(ctx, clock ? clock() : QDateTime::currentDateTime());
}

void user(sqlite3_context* ctx, int, Args)
{
    resultText(ctx, session(ctx).user);
}

// ORA_SCALAR: the value of the one row of a scalar subquery; a second row is Oracle's error.
struct ScalarState {
    bool seen;
    sqlite3_value* value;
};

void scalarStep(sqlite3_context* ctx, int, Args argv)
{
    auto* state = static_cast<ScalarState*>(sqlite3_aggregate_context(ctx, sizeof(ScalarState)));
    if (!state) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (state->seen) {
        sqlite3_result_error(ctx, "ORA-01427: single-row subquery returns more than one row", -1);
        return;
    }
    state->seen = true;
    state->value = sqlite3_value_dup(argv[0]);
}

void scalarFinal(sqlite3_context* ctx)
{
    auto* state = static_cast<ScalarState*>(sqlite3_aggregate_context(ctx, 0));
    if (state && state->value) {
        sqlite3_result_value(ctx, state->value);
        sqlite3_value_free(state->value);
        state->value = nullptr;
    } else {
        sqlite3_result_null(ctx);
    }
}

struct RoutineBinding {
    ServerSession* session;
    StoredRoutine fn;
    bool procedure;
};

void callRoutine(sqlite3_context* ctx, int argc, Args argv)
{
    auto* binding = static_cast<RoutineBinding*>(sqlite3_user_data(ctx));
    std::vector<QVariant> args;
    args.reserve(size_t(argc));
    for (int i = 0; i < argc; ++i)
        args.push_back(isNull(argv[i]) ? QVariant() : valueVariant(argv[i]));
    const QVariant result = binding->fn(*binding->session, args);
    setResult(ctx, binding->procedure ? QVariant() : result);
}

} // namespace

void choiceFunctions(Builtins& out)
{
    using R = Builtin::Result;
    out.push_back(scalar("NVL", R::FirstArgument, 2, 2, guarded<nvl>));
    out.push_back(scalar("NVL2", R::SecondArgument, 3, 3, guarded<nvl2>));
    out.push_back(scalar("COALESCE", R::FirstArgument, 2, -1, guarded<coalesce>));
    out.push_back(sqlites("NULLIF", R::FirstArgument, 2, 2));
    out.push_back(scalar("DECODE", R::ThirdArgument, 3, -1, guarded<decode>));
    out.push_back(scalar("GREATEST", R::FirstArgument, 1, -1, guarded<extreme<true>>));
    out.push_back(scalar("LEAST", R::FirstArgument, 1, -1, guarded<extreme<false>>));
    out.push_back(internal("ORA_DATE_TEXT", R::Text, 1, 1, guarded<dateText>));
    // Deterministic, so evaluated once per statement run: SYSDATE is one instant per statement.
    out.push_back(internal("ORA_SYSDATE", R::Date, 0, 0, guarded<sysdate>));
    out.push_back(internal("ORA_USER", R::Text, 0, 0, guarded<user>));
    Builtin scalarOf = internal("ORA_SCALAR", R::FirstArgument, 1, 1, nullptr, false);
    scalarOf.aggregate = true;
    scalarOf.registerAs = [](sqlite3* db, const char* name, ServerSession* s) {
        sqlite3_create_function_v2(db, name, 1, SQLITE_UTF8, s, nullptr, scalarStep, scalarFinal, nullptr);
    };
    out.push_back(std::move(scalarOf));
}

void registerOracleFunctions(sqlite3* db, ServerSession* s)
{
    registerCatalogue(db, s);
}

void registerStoredRoutines(sqlite3* db, ServerSession* s, const ServerModel& model)
{
    for (const auto& [name, routine] : model.routines()) {
        auto* binding = new RoutineBinding{s, routine.fn, routine.procedure};
        const QByteArray sqlName = routine.sqlName.toUtf8();
        sqlite3_create_function_v2(db, sqlName.constData(), routine.argCount, SQLITE_UTF8, binding,
                                   guarded<callRoutine>, nullptr, nullptr,
                                   [](void* p) { delete static_cast<RoutineBinding*>(p); });
    }
}

} // namespace db::sqlite
