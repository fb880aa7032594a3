#pragma once
// db/sqlite: the embedded driver alone (connection, cursor), running the front end's statements with the functions registered.
// May include: every layer below it (dialect, functions, server, oracle, core); never db/odbc.
#include "../Driver.h"

namespace db::sqlite {

// Registers the embedded driver with the default session under "ORACLE" and "SQLITE".
// Log-in parameters: SERVER NAME (the database folder), USER NAME, PASSWORD,
// ROWSET SIZE is the Query's business.
void registerDriver();

} // namespace db::sqlite
