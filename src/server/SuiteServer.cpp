#include "SuiteServer.h"
#include "Schema.h"
#include "StoredObjects.h"
#include "platform/db/sqlite/server/ServerModel.h"

namespace server {

void registerSuiteServer()
{
    auto& model = db::sqlite::ServerModel::instance();
    for (const QString& schema : suiteSchemas())
        if (!model.schemas().contains(schema, Qt::CaseInsensitive))
            model.addSchema(schema);
    registerCompanyRoutines(model);
    registerNlsRoutines(model);
    registerErrorRoutines(model);
    registerInconsistencyRoutines(model);
    registerLotRoutines(model);
    registerAccessRules(model);
    model.connected = prepareInconsistencyStore;
}

} // namespace server
