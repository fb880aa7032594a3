#pragma once
#include <QString>
#include <string_view>

struct sqlite3;

namespace db::sqlite {

// The engine's error in the production server's words where Oracle has an equivalent
// ("ORA-00942: table or view does not exist (no such table: zepra.x)"); messages that already
// carry an ORA code (raised by the registered functions and stored routines) pass unchanged.
// For a `sensitive` statement (one holding a password) nothing of SQLite's detail is kept.
QString oracleMessage(const QString& sqliteMessage, int extendedCode, std::string_view sql, bool sensitive);

// Throws the DbError for the connection's last error.
[[noreturn]] void throwLastError(sqlite3* db, std::string_view sql, bool sensitive);

// A stored routine's name as Oracle writes it, from the name it is registered under.
QString oracleRoutineName(const QString& sqlName);

} // namespace db::sqlite
