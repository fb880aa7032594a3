#pragma once
#include <QString>
#include <vector>

namespace server {

struct CatalogueEntry {
    int code;          // the server error number, ORA-nnnnn
    QString message;   // what the user reads; may hold several lines
};

// The suite's texts for the server errors a user meets in daily work.
const std::vector<CatalogueEntry>& errorCatalogue();

} // namespace server
