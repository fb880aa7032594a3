#pragma once
#include "platform/db/Database.h"
#include <QString>
#include <QStringList>

namespace pgtest {

// The private cluster of the tests: its log-in parameters for the pass-through driver. The
// server fetches through a cursor (UseDeclareFetch), so a large result comes a block at a time.
QString connectionString();
QStringList loginParams(const QString& password = QStringLiteral(PG_TEST_PASSWORD));

// A database object on the pass-through driver, logged in as the cluster's owner.
struct PgDatabase {
    explicit PgDatabase(const QString& name = QStringLiteral("Pg_Base"));
    db::Database database;
};

// Runs a statement without rows on the named database.
void exec(const QString& databaseName, const QString& sql);

} // namespace pgtest
