#pragma once
#include "platform/db/oracle/OracleNumber.h"
#include <QString>

struct sqlite3;

namespace db::sqlite {

struct ServerSession;
class ServerModel;

// Oracle's value semantics as SQLite functions over the session's settings, in place of
// SQLite's own where the names meet: NVL, NVL2, COALESCE, DECODE, GREATEST, LEAST; TO_CHAR,
// TO_DATE, TO_NUMBER with Oracle's format models; numbers (ORA_DIV for /, MOD, ROUND, TRUNC);
// texts ('' is null; LENGTH, SUBSTR, INSTR, REPLACE, TRIM...); dates (ADD_MONTHS,
// MONTHS_BETWEEN, LAST_DAY, ORA_TRUNC_DATE, ORA_ROUND_DATE); sequences (ORA_NEXTVAL,
// ORA_CURRVAL); and what the front end calls (ORA_CONCAT for ||, ORA_SYSDATE, ORA_USER,
// ORA_DATE_TEXT, the single-row aggregate ORA_SCALAR and the ORA_SUBQUERY_* guard of a
// correlated subquery).
// `session` must outlive the connection.
void registerOracleFunctions(sqlite3* db, ServerSession* session);

// Every stored routine of the model under its SQL name.
void registerStoredRoutines(sqlite3* db, ServerSession* session, const ServerModel& model);

} // namespace db::sqlite
