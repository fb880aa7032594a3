// TO_CHAR, TO_DATE and TO_NUMBER with Oracle's format models and NLS parameters.
#include "platform/db/oracle/DateNames.h"
#include "Catalogue.h"
#include "FunctionSupport.h"
#include "platform/db/oracle/NlsParameters.h"
#include "platform/db/oracle/NumberFormat.h"
#include "platform/db/oracle/OracleDate.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include <cctype>

namespace db::sqlite {

namespace {

NumberSymbols numberSymbols(const ServerSession& s, int argc, Args argv)
{
    NumberSymbols symbols{decimalOf(s), groupOf(s), s.currency};
    if (argc > 2) {
        const NlsParameters nls = parseNlsParameters(rawText(argv[2]), NlsUse::Number);
        if (nls.numericCharacters) {
            symbols.decimal = nls.numericCharacters->at(0);
            symbols.group = nls.numericCharacters->at(1);
        }
        if (nls.currency)
            symbols.currency = *nls.currency;
    }
    return symbols;
}

const DateLanguage& dateLanguage(const ServerSession& s, int argc, Args argv)
{
    if (argc > 2) {
        const NlsParameters nls = parseNlsParameters(rawText(argv[2]), NlsUse::Date);
        if (nls.dateLanguage)
            return *findDateLanguage(*nls.dateLanguage);
    }
    return languageOf(s);
}

// TO_CHAR(number or date[, mask[, nlsparam]]): a mask that reads as a number format model
// formats a number, any other a date (dates arrive as day counts).
void toChar(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    if (argc == 1) {
        resultText(ctx, textOf(argv[0], s));
        return;
    }
    const QString mask = rawText(argv[1]);
    if (isNumberMask(mask)) {
        const NumberSymbols symbols = numberSymbols(s, argc, argv);
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
            resultText(ctx, formatNumber(qint64(sqlite3_value_int64(argv[0])), mask, symbols));
        else
            resultText(ctx, formatNumber(numberOf(argv[0], s), mask, symbols));
        return;
    }
    if (!isDateMask(mask))
        throw DbError(QStringLiteral("ORA-01481: invalid number format model"));
    const DateLanguage& language = dateLanguage(s, argc, argv);
    if (!isNumeric(argv[0]))
        throw DbError(QStringLiteral("ORA-01722: invalid number"));
    const QString text = formatDate(fromDayCount(sqlite3_value_double(argv[0])), mask, language);
    if (text.isNull())
        throw DbError(QStringLiteral("ORA-01821: date format not recognized"));
    resultText(ctx, text);
}

void toDate(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    const QString mask = argc > 1 ? rawText(argv[1]) : s.dateFormat;
    const DateLanguage& language = dateLanguage(s, argc, argv);
    // A date given where text is expected is first written in the session's format, as Oracle does.
    const QString text = isNumeric(argv[0])
        ? formatDate(fromDayCount(sqlite3_value_double(argv[0])), s.dateFormat, languageOf(s))
        : rawText(argv[0]);
    QString error;
    const QDateTime dt = parseDate(text, mask, language, &error);
    if (!dt.isValid())
        throw DbError(error);
    resultDate(ctx, dt);
}

void toNumber(sqlite3_context* ctx, int argc, Args argv)
{
    const ServerSession& s = session(ctx);
    if (nullResult(ctx, argc, argv))
        return;
    if (argc == 1) {
        resultNumber(ctx, numberOf(argv[0], s));
        return;
    }
    const NumberSymbols symbols = numberSymbols(s, argc, argv);
    resultNumber(ctx, parseNumber(textOf(argv[0], s), rawText(argv[1]), symbols));
}

// HEXTORAW: hexadecimal digits as the bytes of a RAW value (ORA-01465 for any other character).
void hexToRaw(sqlite3_context* ctx, int argc, Args argv)
{
    if (nullResult(ctx, argc, argv))
        return;
    const QByteArray text = rawText(argv[0]).toLatin1();
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw DbError(QStringLiteral("ORA-01465: invalid hex number"));
    const QByteArray bytes = QByteArray::fromHex(text.size() % 2 ? "0" + text : text);
    sqlite3_result_blob(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

} // namespace

void conversionFunctions(Builtins& out)
{
    using R = Builtin::Result;
    out.push_back(scalar("TO_CHAR", R::Text, 1, 3, guarded<toChar>));
    out.push_back(scalar("TO_DATE", R::Date, 1, 3, guarded<toDate>, {0}));
    out.push_back(scalar("TO_NUMBER", R::Number, 1, 3, guarded<toNumber>, {0}));
    out.push_back(scalar("HEXTORAW", R::Raw, 1, 1, guarded<hexToRaw>, {0}));
}

} // namespace db::sqlite
