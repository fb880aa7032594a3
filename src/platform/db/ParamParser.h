#pragma once
#include <QString>
#include <vector>

namespace db {

// The `:name` places of a statement, outside literals, quoted identifiers and comments,
// in order of appearance. `:=` is PL/SQL assignment, not a place.
struct ParamPlace {
    QString name;   // as written
    int offset = 0; // of the colon
    int length = 0; // colon included
};
std::vector<ParamPlace> findParamPlaces(const QString& sql);

} // namespace db
