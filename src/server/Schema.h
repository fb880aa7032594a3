#pragma once
#include <QStringList>

namespace server {

class DirectDatabase;

// The suite's schemas, each an attached database of the embedded engine.
const QStringList& suiteSchemas();

// CREATE TABLE statements of every schema, in an order that satisfies the foreign keys.
const QStringList& tableStatements();
// CREATE INDEX statements; a bulk load runs them after the rows are in.
const QStringList& indexStatements();

void createTables(DirectDatabase& db);
void createIndexes(DirectDatabase& db);

} // namespace server
