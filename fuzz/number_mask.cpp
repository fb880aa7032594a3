// Oracle number masks over any mask, text and value: numbers are written or read, or refused
// with an Oracle error, never anything else.
#include "FuzzInput.h"
#include "platform/db/DbError.h"
#include "platform/db/oracle/NumberFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const double value = in.number();
    db::sqlite::NumberSymbols symbols;
    if (in.byte() & 1) {
        symbols.decimal = QLatin1Char(',');
        symbols.group = QLatin1Char('.');
        symbols.currency = QStringLiteral("R$");
    }
    const QString mask = in.text();
    const QString text = in.text();
    const auto oracle = [](const db::DbError& e) { return e.message().startsWith(QLatin1String("ORA-")); };
    (void)db::sqlite::isNumberMask(mask);
    try {
        (void)db::sqlite::formatNumber(value, mask, symbols);
    } catch (const db::DbError& e) {
        FUZZ_CHECK(oracle(e));
    }
    try {
        (void)db::sqlite::parseNumber(text, mask, symbols);
    } catch (const db::DbError& e) {
        FUZZ_CHECK(oracle(e));
    }
    try {
        (void)db::sqlite::parseNumberText(text, symbols.decimal);
    } catch (const db::DbError& e) {
        FUZZ_CHECK(oracle(e));
    }
    return 0;
}
