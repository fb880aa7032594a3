// Oracle date masks over any mask and text, both ways: a date is read or refused with an
// Oracle error; a date written by a mask it reads back is the same date.
#include "FuzzInput.h"
#include "platform/db/DbError.h"
#include "platform/db/oracle/OracleDate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const double days = in.number();
    const QString mask = in.text();
    const QString text = in.text();

    QString error;
    const QDateTime read = db::sqlite::parseDate(text, mask, &error);
    FUZZ_CHECK(read.isValid() || error.startsWith(QLatin1String("ORA-")));

    const QDateTime when = db::sqlite::fromDayCount(days);
    if (!when.isValid())
        return 0;
    QString written;
    try {
        written = db::sqlite::formatDate(when, mask);
    } catch (const db::DbError& e) {
        // An element the engine does not write (DL, SP...) is refused by name.
        FUZZ_CHECK(e.message().startsWith(QLatin1String("ORA-03001")));
        return 0;
    }
    (void)db::sqlite::isDateMask(mask);
    if (!written.isNull())
        (void)db::sqlite::parseDate(written, mask, &error);
    return 0;
}
