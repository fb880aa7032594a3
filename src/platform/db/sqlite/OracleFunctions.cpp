#include "OracleFunctions.h"
#include "../DbError.h"
#include "OracleDate.h"
#include "ServerModel.h"
#include "SqliteValues.h"
#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace db::sqlite {

namespace {

using Args = sqlite3_value**;

ServerSession& session(sqlite3_context* ctx)
{
    return *static_cast<ServerSession*>(sqlite3_user_data(ctx));
}

QChar decimalOf(const ServerSession& s)
{
    return s.numericCharacters.isEmpty() ? QLatin1Char('.') : s.numericCharacters.at(0);
}

// Oracle has no empty text: '' is null.
bool isNull(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

bool isNumeric(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QString rawText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A value converted to text as Oracle converts it implicitly.
QString textOf(sqlite3_value* v, const ServerSession& s)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return oracleNumberText(sqlite3_value_double(v), decimalOf(s));
    case SQLITE_NULL:
        return {};
    default:
        return rawText(v);
    }
}

// A value converted to a number as Oracle converts it implicitly (ORA-01722 otherwise).
double numberOf(sqlite3_value* v, const ServerSession& s)
{
    if (isNumeric(v))
        return sqlite3_value_double(v);
    QString text = rawText(v).trimmed();
    const QChar decimal = decimalOf(s);
    if (decimal != QLatin1Char('.'))
        text.replace(decimal, QLatin1Char('.'));
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("ORA-01722: invalid number"));
    return d;
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    setResult(ctx, QVariant(text));
}

// Whole numbers come back as integers, so that they print and compare as Oracle's NUMBER.
void resultNumber(sqlite3_context* ctx, double d)
{
    if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

void resultDate(sqlite3_context* ctx, const QDateTime& dt)
{
    if (dt.isValid())
        sqlite3_result_double(ctx, toDayCount(dt));
    else
        sqlite3_result_null(ctx);
}

// A date argument: a day count, or a text in the session's date format.
QDateTime dateOf(sqlite3_value* v, const ServerSession& s)
{
    if (isNumeric(v))
        return fromDayCount(sqlite3_value_double(v));
    QString error;
    const QDateTime dt = parseDate(rawText(v), s.dateFormat, &error);
    if (!dt.isValid())
        throw DbError(error);
    return dt;
}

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

void nvl(sqlite3_context* ctx, int, Args argv)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void nvl2(sqlite3_context* ctx, int, Args argv)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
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
            return numberOf(expr, s) == numberOf(search, s);
        return textOf(expr, s) == textOf(search, s);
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

// LPAD and RPAD: padded to the length, or cut to it when longer.
template <bool Left>
void pad(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const double wanted = std::trunc(numberOf(argv[1], s));
    if (wanted < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    const qsizetype length = qsizetype(std::min(wanted, 1e6));
    const QString text = textOf(argv[0], s);
    if (text.size() >= length) {
        resultText(ctx, text.left(length));
        return;
    }
    const QString padding = argc > 2 ? textOf(argv[2], s) : QStringLiteral(" ");
    QString fill;
    while (fill.size() < length - text.size())
        fill += padding;
    fill.truncate(length - text.size());
    resultText(ctx, Left ? fill + text : text + fill);
}

// SUBSTR counts characters from 1; a start of 0 counts as 1, a negative one from the end.
void substr(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0], s);
    double start = std::trunc(numberOf(argv[1], s));
    if (start == 0)
        start = 1;
    if (start < 0)
        start += double(text.size()) + 1;
    if (start < 1 || start > double(text.size())) {
        sqlite3_result_null(ctx);
        return;
    }
    qsizetype count = -1;
    if (argc > 2) {
        const double wanted = std::trunc(numberOf(argv[2], s));
        if (wanted < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        count = qsizetype(std::min(wanted, double(text.size())));
    }
    resultText(ctx, text.mid(qsizetype(start) - 1, count));
}

template <bool Upper>
void letterCase(sqlite3_context* ctx, int, Args argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0], session(ctx));
    resultText(ctx, Upper ? text.toUpper() : text.toLower());
}

// ||: a null is empty text, numbers are written as Oracle writes them; all empty is null.
void concat(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    QString out;
    for (int i = 0; i < argc; ++i)
        out += textOf(argv[i], s);
    resultText(ctx, out);
}

void toChar(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        resultText(ctx, textOf(argv[0], s));
        return;
    }
    const QString mask = rawText(argv[1]);
    if (!isDateMask(mask))
        throw DbError(QStringLiteral("ORA-01481: invalid number format model"));
    if (!isNumeric(argv[0]))
        throw DbError(QStringLiteral("ORA-01722: invalid number"));
    const QString text = formatDate(fromDayCount(sqlite3_value_double(argv[0])), mask);
    if (text.isNull())
        throw DbError(QStringLiteral("ORA-01821: date format not recognized"));
    resultText(ctx, text);
}

void toDate(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString mask = argc > 1 ? rawText(argv[1]) : s.dateFormat;
    // A date given where text is expected is first written in the session's format, as Oracle does.
    const QString text = isNumeric(argv[0]) ? formatDate(fromDayCount(sqlite3_value_double(argv[0])), s.dateFormat)
                                            : rawText(argv[0]);
    QString error;
    const QDateTime dt = parseDate(text, mask, &error);
    if (!dt.isValid())
        throw DbError(error);
    resultDate(ctx, dt);
}

void toNumber(sqlite3_context* ctx, int, Args argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultNumber(ctx, numberOf(argv[0], session(ctx)));
}

// TRUNC(number[, digits]) toward zero; TRUNC(date, 'MM') and the other date units.
void trunc(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1 || isNumeric(argv[1])) {
        const double digits = argc > 1 ? std::trunc(sqlite3_value_double(argv[1])) : 0;
        const double scale = std::pow(10.0, digits);
        resultNumber(ctx, std::trunc(numberOf(argv[0], s) * scale) / scale);
        return;
    }
    const QDateTime dt = dateOf(argv[0], s);
    const QDate d = dt.date();
    const QString unit = rawText(argv[1]).trimmed().toUpper();
    QDateTime out;
    if (unit == QLatin1String("DD") || unit == QLatin1String("DDD") || unit == QLatin1String("J"))
        out = QDateTime(d, QTime(0, 0));
    else if (unit == QLatin1String("MM") || unit == QLatin1String("MON") || unit == QLatin1String("MONTH"))
        out = QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0));
    else if (unit == QLatin1String("YYYY") || unit == QLatin1String("YEAR") || unit == QLatin1String("YY")
             || unit == QLatin1String("RR") || unit == QLatin1String("RRRR") || unit == QLatin1String("Y"))
        out = QDateTime(QDate(d.year(), 1, 1), QTime(0, 0));
    else if (unit == QLatin1String("Q"))
        out = QDateTime(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0));
    else if (unit == QLatin1String("IW"))
        out = QDateTime(d.addDays(1 - d.dayOfWeek()), QTime(0, 0));
    else if (unit == QLatin1String("D") || unit == QLatin1String("DY") || unit == QLatin1String("DAY"))
        out = QDateTime(d.addDays(-(d.dayOfWeek() % 7)), QTime(0, 0));
    else if (unit == QLatin1String("HH") || unit == QLatin1String("HH24") || unit == QLatin1String("HH12"))
        out = QDateTime(d, QTime(dt.time().hour(), 0));
    else if (unit == QLatin1String("MI"))
        out = QDateTime(d, QTime(dt.time().hour(), dt.time().minute()));
    else
        throw DbError(QStringLiteral("ORA-01898: too many precision specifiers"));
    resultDate(ctx, out);
}

// TRUNC of a date: the day count's floor (a date before 1970 counts back from it).
void truncDate(sqlite3_context* ctx, int, Args argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultDate(ctx, QDateTime(dateOf(argv[0], session(ctx)).date(), QTime(0, 0)));
}

// A date written without a format: the session's.
void dateText(sqlite3_context* ctx, int, Args argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, formatDate(dateOf(argv[0], session(ctx)), session(ctx).dateFormat));
}

// A text literal compared with something: a date when it reads as one in the session's
// format, otherwise the text itself.
void dateLiteral(sqlite3_context* ctx, int, Args argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QDateTime dt = parseDate(rawText(argv[0]), session(ctx).dateFormat);
        if (dt.isValid()) {
            sqlite3_result_double(ctx, toDayCount(dt));
            return;
        }
    }
    sqlite3_result_value(ctx, argv[0]);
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

void add(sqlite3* db, const char* name, int argc, int flags, ServerSession* s,
         void (*fn)(sqlite3_context*, int, Args))
{
    sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | flags, s, fn, nullptr, nullptr, nullptr);
}

} // namespace

QString oracleNumberText(double value, QChar decimal)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("~") : QStringLiteral("-~");
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // NUMBER keeps decimal digits exactly; a double is cut back to 15 significant ones.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString text = QString::number(std::strtod(buffer, nullptr), 'f', QLocale::FloatingPointShortest);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    if (decimal != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

void registerOracleFunctions(sqlite3* db, ServerSession* s)
{
    const int pure = SQLITE_DETERMINISTIC;
    add(db, "NVL", 2, pure, s, guarded<nvl>);
    add(db, "NVL2", 3, pure, s, guarded<nvl2>);
    add(db, "DECODE", -1, pure, s, guarded<decode>);
    add(db, "LPAD", 2, pure, s, guarded<pad<true>>);
    add(db, "LPAD", 3, pure, s, guarded<pad<true>>);
    add(db, "RPAD", 2, pure, s, guarded<pad<false>>);
    add(db, "RPAD", 3, pure, s, guarded<pad<false>>);
    add(db, "SUBSTR", 2, pure, s, guarded<substr>);
    add(db, "SUBSTR", 3, pure, s, guarded<substr>);
    add(db, "UPPER", 1, pure, s, guarded<letterCase<true>>);
    add(db, "LOWER", 1, pure, s, guarded<letterCase<false>>);
    add(db, "ORA_CONCAT", -1, pure, s, guarded<concat>);
    add(db, "CONCAT", 2, pure, s, guarded<concat>);
    add(db, "TO_CHAR", 1, pure, s, guarded<toChar>);
    add(db, "TO_CHAR", 2, pure, s, guarded<toChar>);
    add(db, "TO_DATE", 1, pure, s, guarded<toDate>);
    add(db, "TO_DATE", 2, pure, s, guarded<toDate>);
    add(db, "TO_NUMBER", 1, pure, s, guarded<toNumber>);
    add(db, "TRUNC", 1, pure, s, guarded<trunc>);
    add(db, "TRUNC", 2, pure, s, guarded<trunc>);
    add(db, "ORA_TRUNC_DATE", 1, pure, s, guarded<truncDate>);
    add(db, "ORA_DATE_TEXT", 1, pure, s, guarded<dateText>);
    add(db, "ORA_DATELIT", 1, pure, s, guarded<dateLiteral>);
    // Deterministic, so evaluated once per statement run: SYSDATE is one instant per statement.
    add(db, "ORA_SYSDATE", 0, pure, s, guarded<sysdate>);
    add(db, "ORA_USER", 0, pure, s, guarded<user>);
    sqlite3_create_function_v2(db, "ORA_SCALAR", 1, SQLITE_UTF8, s, nullptr, scalarStep, scalarFinal, nullptr);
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
