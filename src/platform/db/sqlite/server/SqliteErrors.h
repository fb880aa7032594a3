#pragma once
#include <QString>
#include <string_view>

struct sqlite3;

namespace db::sqlite {

// The engine's error in the production server's words ("ORA-00942: table or view does not
// exist (zepra.x)"); messages that already carry an ORA code (raised by the registered
// functions and stored routines) pass unchanged. No SQLite wording reaches the message: a
// fault Oracle has no word for is ORA-00600 with the engine's code as its argument.
// For a `sensitive` statement (one holding a password) no detail is kept.
QString oracleMessage(const QString& sqliteMessage, int extendedCode, std::string_view sql, bool sensitive);

// Throws the DbError for the connection's last error; a write refused by a read-only schema
// file names that file.
[[noreturn]] void throwLastError(sqlite3* db, std::string_view sql, bool sensitive);

// A schema's database file as Oracle reports a data file it cannot use, with the file's number
// (its place among the schemas, from 1) and path: missing (ORA-01157), not a database or
// corrupt (ORA-01122), read-only on a write (ORA-00372), locked (ORA-00054), deleted or moved
// while in use (ORA-01116).
QString missingDataFile(int fileNumber, const QString& path);
QString dataFileMessage(int extendedCode, int fileNumber, const QString& path);

// A stored routine's name as Oracle writes it, from the name it is registered under.
QString oracleRoutineName(const QString& sqlName);

} // namespace db::sqlite
