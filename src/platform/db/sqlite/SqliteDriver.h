#pragma once
#include "../Driver.h"

namespace db::sqlite {

// Registers the embedded driver with the default session under "ORACLE" and "SQLITE".
// Log-in parameters: SERVER NAME (the database folder), USER NAME, PASSWORD,
// ROWSET SIZE is the Query's business.
void registerDriver();

} // namespace db::sqlite
