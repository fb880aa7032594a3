// How the host decides that a folder holds a database: a log-in over a folder without one
// is refused and leaves the folder as it was, so that the demo's first use still creates it;
// the suite's sessions write dates and amounts in their Brazilian settings.
#include "ServerTestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "server/DatabaseFolder.h"
#include "server/SuiteServer.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using server_test::demoSettings;

namespace {

QString firstValue(db::Database& d, const QString& sql)
{
    db::Query q(d.databaseName());
    q.setText(sql);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

TEST(DatabaseFolder, ALogInOverAFolderWithoutADatabaseCreatesNone)
{
    server::registerSuiteServer();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Database d(QStringLiteral("SemBanco"));
    d.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=") + demoSettings().userName,
                 QStringLiteral("PASSWORD=") + demoSettings().password});
    QString error;
    try {
        firstValue(d, QStringLiteral("select 1 from dual"));
    } catch (const db::DbError& e) {
        error = e.message();
    }
    // ORA-01157 names the first schema file it misses.
    EXPECT_TRUE(error.startsWith(QLatin1String("ORA-01157: cannot identify/lock data file 1")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QDir(dir.path()).filePath(QStringLiteral("zepra.db")))) << error.toStdString();
    EXPECT_FALSE(error.contains(demoSettings().password));
    EXPECT_FALSE(server::hasSchemaFiles(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Empty schema files, as the engine once left behind, hold no database: the host creates one.
TEST(DatabaseFolder, EmptySchemaFilesAreNoDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile empty(QDir(dir.path()).filePath(QStringLiteral("zepra.db")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(server::hasSchemaFiles(dir.path()));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("x");
    empty.close();
    EXPECT_TRUE(server::hasSchemaFiles(dir.path()));
}

// SET_NLS_PARAMETERS: NLS_LANGUAGE BRAZILIAN PORTUGUESE names the months and days in
// Portuguese, NLS_TERRITORY BRAZIL makes R$ the currency, NLS_NUMERIC_CHARACTERS ',.'.
TEST(DatabaseFolder, TheSuitesSessionsWriteInBrazilianSettings)
{
    server_test::ServerTestDatabase t;
    auto d = t.connectAsModule();
    EXPECT_EQ(firstValue(*d, QStringLiteral("select to_char(to_date('07/03/2024', 'DD/MM/YYYY'),"
                                            " 'FMDD \"de\" Month \"de\" YYYY, DY') from dual")),
              QStringLiteral("7 de Março de 2024, QUI"));
    EXPECT_EQ(firstValue(*d, QStringLiteral("select to_char(1234.5, 'FML9G999D00') from dual")),
              QStringLiteral("R$1.234,50"));
    EXPECT_EQ(firstValue(*d, QStringLiteral("select to_char(to_date('10/02/2024'), 'DD-MON-YYYY') from dual")),
              QStringLiteral("10-FEV-2024"));
}

} // namespace
