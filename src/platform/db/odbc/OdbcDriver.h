#pragma once
// db/odbc: the pass-through driver to the plant's Oracle server over unixODBC; statements go verbatim.
// May include: db/ core only; never db/sqlite.
#include "../Driver.h"

namespace db::odbc {

// Registers the pass-through driver over unixODBC with the default session under "ODBC".
// Statements go to the server as written, with their `:name` places bound as `?` parameters.
// Log-in parameters: SERVER NAME is a data source of odbc.ini, or a whole connection string
// when it holds '=' ("Driver=...;Server=...;Database=..."); USER NAME and PASSWORD become its
// UID and PWD.
void registerDriver();

// The connection string the parameters make, without the password (for messages) or with it.
QString connectionString(const QStringList& params, bool withPassword);

} // namespace db::odbc
