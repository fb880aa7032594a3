#include "StoredObjects.h"
#include "platform/db/sqlite/server/ServerModel.h"

namespace server {

namespace {
using db::sqlite::ServerSession;

// The suite's sessions work in Brazilian settings: dates written day/month/four-digit year
// (so that the module's date texts compare as dates), comma as decimal separator, month and
// day names in Portuguese (NLS_LANGUAGE sets NLS_DATE_LANGUAGE), BRAZIL's currency symbol.
QVariant setNlsParameters(ServerSession& s, const std::vector<QVariant>&)
{
    s.dateFormat = QStringLiteral("DD/MM/YYYY");
    s.numericCharacters = QStringLiteral(",.");
    s.dateLanguage = QStringLiteral("BRAZILIAN PORTUGUESE");
    s.currency = QStringLiteral("R$");
    s.vars[QStringLiteral("NLS_LANGUAGE")] = QStringLiteral("BRAZILIAN PORTUGUESE");
    s.vars[QStringLiteral("NLS_TERRITORY")] = QStringLiteral("BRAZIL");
    s.vars[QStringLiteral("NLS_SORT")] = QStringLiteral("BINARY");
    return {};
}
} // namespace

void registerNlsRoutines(db::sqlite::ServerModel& model)
{
    model.addProcedure(QStringLiteral("ZEPRA.SET_NLS_PARAMETERS"), 0, setNlsParameters);
}

} // namespace server
