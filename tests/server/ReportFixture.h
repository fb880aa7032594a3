#pragma once
#include "ServerTestDatabase.h"

namespace server_test {

// A small plant with known answers for the report query: line 1 ("Desossa Teste") and line 2,
// production orders 100 and 300 on 01/03/2024 and 200 on 02/03/2024, lots 1 to 4, samples
// collected and not, with and without automatic-production records and input-lot boxes.
void fillReportFixture(ServerTestDatabase& t);

inline const QDate fixtureDay1(2024, 3, 1);
inline const QDate fixtureDay2(2024, 3, 2);

} // namespace server_test
