#pragma once
#include <QString>

namespace server {

class DirectDatabase;

// A database folder holds one file per schema, "<schema>.db", and nothing of ours besides.

// Where a database goes when no folder is named: the user's data folder,
// ~/.local/share/zepra/demo-db (under XDG_DATA_HOME when it is set). Empty when the user has
// no home folder.
QString defaultDatabaseFolder();

// True when any schema file in the folder holds something (an empty file is no database).
bool hasSchemaFiles(const QString& folder);
// Removes the schema files and their journals; other files in the folder stay.
void removeSchemaFiles(const QString& folder);
// Replaces the schema files of `folder` by those of `from` (a folder on the same disk),
// moving them; other files in either folder stay.
void moveSchemaFiles(const QString& from, const QString& folder);

// Tables, the error catalogue and the role, in a folder without schema files. Indexes are
// left to the caller, so that a bulk load can build them after the rows.
void createSuiteTables(DirectDatabase& db, const QString& rolePassword, int iterations);

} // namespace server
