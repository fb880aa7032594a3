#include "DatabaseFolder.h"
#include "Accounts.h"
#include "DirectDatabase.h"
#include "ErrorCatalogue.h"
#include "Schema.h"
#include "platform/db/DbError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace server {

namespace {
QStringList schemaFileNames()
{
    QStringList names;
    for (const QString& schema : suiteSchemas())
        for (const char* suffix : {".db", ".db-journal", ".db-wal", ".db-shm"})
            names << schema + QLatin1String(suffix);
    return names;
}
} // namespace

QString defaultDatabaseFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("zepra/demo-db"));
}

bool hasSchemaFiles(const QString& folder)
{
    // An empty file holds no database: the engine once left such files behind when it opened
    // a folder without one.
    const QDir dir(folder);
    for (const QString& schema : suiteSchemas())
        if (QFileInfo(dir.filePath(schema + QStringLiteral(".db"))).size() > 0)
            return true;
    return false;
}

void removeSchemaFiles(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : schemaFileNames())
        if (dir.exists(name) && !QFile::remove(dir.filePath(name)))
            throw db::DbError(QStringLiteral("Cannot remove %1").arg(dir.filePath(name)));
}

void moveSchemaFiles(const QString& from, const QString& folder)
{
    removeSchemaFiles(folder);
    const QDir source(from), target(folder);
    for (const QString& schema : suiteSchemas()) {
        const QString name = schema + QStringLiteral(".db");
        if (!QFile::rename(source.filePath(name), target.filePath(name)))
            throw db::DbError(QStringLiteral("Cannot move %1 to %2").arg(source.filePath(name), folder));
    }
}

void createSuiteTables(DirectDatabase& db, const QString& rolePassword, int iterations)
{
    createTables(db);
    Statement message(db.handle(), QStringLiteral("INSERT INTO zepra.mensagem_erro (codigo_erro, mensagem) VALUES (?1, ?2)"));
    for (const CatalogueEntry& e : errorCatalogue())
        message.bind(1, e.code).bind(2, e.message).run();
    addRole(db, suiteRole, rolePassword, iterations);
}

} // namespace server
