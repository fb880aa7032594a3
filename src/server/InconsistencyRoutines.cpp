#include "RoutineArgs.h"
#include "StoredObjects.h"
#include "platform/db/DbError.h"
#include "platform/db/oracle/OracleDate.h"
#include "platform/db/sqlite/server/ServerModel.h"

// The on-line accounting collects the inconsistencies it finds in a store private to the
// session (a temporary table, as the production server keeps them in package state);
// grava_inconsistencia moves them into ZEPRA_FIS.INCONSISTENCIA_CONTABILIZACAO for review,
// zera_inconsistencia forgets whatever is still pending.

namespace server {

namespace {
using db::sqlite::ServerSession;

QVariant recordPending(ServerSession& s, const std::vector<QVariant>& args)
{
    const auto company = argNumber(args.at(0));
    const auto date = argDate(args.at(1));
    const QString kind = argText(args.at(3));
    const QString description = argText(args.at(5));
    if (!company || !date || kind.isEmpty() || description.isEmpty())
        throw db::DbError(QStringLiteral(
            "ORA-01400: cannot insert NULL into (\"ZEPRA_FIS\".\"INCONSISTENCIA_CONTABILIZACAO\")"));
    const auto key = argNumber(args.at(2));
    s.exec("INSERT INTO temp.inconsistencia_pendente "
           "(codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
           {numberResult(*company), db::sqlite::toDayCount(*date), key ? numberResult(*key) : QVariant(), kind,
            argText(args.at(4)), description});
    return {};
}

QVariant writePending(ServerSession& s, const std::vector<QVariant>&)
{
    s.exec("INSERT INTO zepra_fis.inconsistencia_contabilizacao "
           "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
           "SELECT codigo_empresa, data, chave, especie, documento, descricao_erro "
           "FROM temp.inconsistencia_pendente ORDER BY rowid");
    s.exec("DELETE FROM temp.inconsistencia_pendente");
    return {};
}

QVariant resetPending(ServerSession& s, const std::vector<QVariant>&)
{
    s.exec("DELETE FROM temp.inconsistencia_pendente");
    return {};
}
} // namespace

void prepareInconsistencyStore(ServerSession& session)
{
    session.exec("CREATE TEMP TABLE IF NOT EXISTS inconsistencia_pendente ("
                 " codigo_empresa NUMBER(4) NOT NULL, data DATE NOT NULL, chave NUMBER(12),"
                 " especie VARCHAR2(60) NOT NULL, documento VARCHAR2(60), descricao_erro VARCHAR2(4000) NOT NULL)");
}

void registerInconsistencyRoutines(db::sqlite::ServerModel& model)
{
    const QString pkg = QStringLiteral("ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.");
    model.addProcedure(pkg + QStringLiteral("REGISTRA_INCONSISTENCIA"), 6, recordPending);
    model.addProcedure(pkg + QStringLiteral("GRAVA_INCONSISTENCIA"), 0, writePending);
    model.addProcedure(pkg + QStringLiteral("ZERA_INCONSISTENCIA"), 0, resetPending);
}

} // namespace server
