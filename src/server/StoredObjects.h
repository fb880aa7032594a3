#pragma once

namespace db::sqlite {
class ServerModel;
struct ServerSession;
}

namespace server {

// Each family of the suite's stored objects registers itself with the engine's model.
void registerCompanyRoutines(db::sqlite::ServerModel& model);        // PKG_ZEPRA, PERMISSAO_EMPRESA
void registerNlsRoutines(db::sqlite::ServerModel& model);            // SET_NLS_PARAMETERS
void registerErrorRoutines(db::sqlite::ServerModel& model);          // PKG_ERRO
void registerInconsistencyRoutines(db::sqlite::ServerModel& model);  // PKG_INCONSISTENCIA_CONTABIL
void registerLotRoutines(db::sqlite::ServerModel& model);            // PKG_LOTE_SEPARACAO
void registerAccessRules(db::sqlite::ServerModel& model);            // log-in and SET ROLE

// Per-connection set-up of the inconsistency family (its session-private pending store).
void prepareInconsistencyStore(db::sqlite::ServerSession& session);

} // namespace server
