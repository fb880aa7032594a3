// The host's connection through the pass-through driver: its log-in statements reach the server
// as written, the module adopts the same connection, and no password shows in a message.
#include "PgServer.h"
#include "platform/config/DeploymentSettings.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "platform/db/odbc/OdbcHandles.h"
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

QString firstValue(const QString& databaseName, const QString& sql)
{
    db::Query q(databaseName);
    q.setText(sql);
    q.open();
    return q.field(0).asString();
}

// As the host does: log in, run the set-up statements (a role, a block setting the session's
// company), then hand the connection's handle to the module's database object.
TEST(OdbcSession, TheModuleAdoptsTheHostsConnectionWithItsRoleAndSettings)
{
    const QString host = QStringLiteral("Host_Database");
    pgtest::PgDatabase hostDb(host);
    hostDb.database.afterConnect = [&](db::Database&) {
        pgtest::exec(host, QStringLiteral("DO $$ BEGIN CREATE ROLE r212_reader; "
                                          "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
        pgtest::exec(host, QStringLiteral("SET ROLE r212_reader"));
        db::Query block(host);
        block.setText(QStringLiteral("DO $$ DECLARE company integer; BEGIN company := 7;\n"
                                     "  PERFORM set_config('r212.company', company::text, false); END $$"));
        block.execute();
        pgtest::exec(host, QStringLiteral("create temporary table host_only (n integer)"));
        pgtest::exec(host, QStringLiteral("insert into host_only values (12)"));
    };
    hostDb.database.open();

    db::Database module(QStringLiteral("Data_Base"));   // the module's object names the embedded driver
    module.adopt(hostDb.database.handle());
    const QString mod = QStringLiteral("Data_Base");
    EXPECT_EQ(firstValue(mod, QStringLiteral("select current_user")), QStringLiteral("r212_reader"));
    EXPECT_EQ(firstValue(mod, QStringLiteral("select current_setting('r212.company')")), QStringLiteral("7"));
    EXPECT_EQ(firstValue(mod, QStringLiteral("select n from host_only")), QStringLiteral("12"));   // same session
    EXPECT_EQ(module.connection().userName(), QStringLiteral("r212"));

    module.close();   // releases, never closes, the host's connection
    EXPECT_TRUE(db::Session::defaultSession().isOpen(hostDb.database.handle()));
    EXPECT_EQ(firstValue(host, QStringLiteral("select count(*) from host_only")), QStringLiteral("1"));
}

TEST(OdbcSession, ARefusedLogInNamesTheCauseButNotThePassword)
{
    const QString wrong = QStringLiteral("not-the-Secret-9");
    db::Database d(QStringLiteral("Pg_Refused"), QStringLiteral("ODBC"));
    d.setParams(pgtest::loginParams(wrong));
    try {
        d.open();
        FAIL() << "a wrong password was accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("password authentication failed"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(wrong));
    }
    EXPECT_FALSE(d.connected());
}

TEST(OdbcSession, MessagesNeverRepeatAPassword)
{
    db::odbc::Secrets secrets;
    secrets.add(QStringLiteral("s3cret"));
    struct Case {
        const char* message;
        const char* secret;
    };
    const Case cases[] = {
        {"login failed for s3cret", "s3cret"},
        {"cannot open DSN=plant;UID=scott;PWD=tiger;Server=x", "tiger"},
        {"cannot open Driver=x;pwd = {ti;ger}", "ti;ger"},
        {"ORA-01979: missing or invalid password for role ZEPRA_USER: SET ROLE ZEPRA_USER IDENTIFIED BY lion", "lion"},
        {"CREATE USER u IDENTIFIED BY \"two words\"", "two words"},
    };
    for (const Case& c : cases) {
        const QString scrubbed = secrets.scrub(QString::fromUtf8(c.message));
        EXPECT_FALSE(scrubbed.contains(QString::fromUtf8(c.secret))) << scrubbed.toStdString();
        EXPECT_TRUE(scrubbed.contains(QStringLiteral("********"))) << scrubbed.toStdString();
    }
    const QStringList params{QStringLiteral("SERVER NAME=plant"), QStringLiteral("USER NAME=scott"),
                             QStringLiteral("PASSWORD=ti;ger")};
    EXPECT_EQ(db::odbc::connectionString(params, true), QStringLiteral("DSN=plant;UID=scott;PWD={ti;ger}"));
    EXPECT_FALSE(db::odbc::connectionString(params, false).contains(QStringLiteral("ger")));
}

// The deployment settings pick the driver; the embedded engine stays the default.
TEST(OdbcSession, TheSettingsChooseTheDriver)
{
    struct Case {
        const char* file;
        const char* environmentDriver;
        const char* driver;
        bool embedded;
    };
    const Case cases[] = {
        {"[database]\nserver=/data\n", "", "ORACLE", true},
        {"[database]\ndriver = odbc\nserver=PLANT\n", "", "ODBC", false},
        {"[database]\nserver=PLANT\n", "odbc", "ODBC", false},
        {"[database]\ndriver=\nserver=/data\n", "odbc", "ORACLE", true},   // the file's key wins, even empty
    };
    for (const Case& c : cases) {
        QTemporaryFile ini;
        ASSERT_TRUE(ini.open());
        ini.write(c.file);
        ini.close();
        const auto env = [&](const char* name) {
            return qstrcmp(name, "ZEPRA_DRIVER") == 0 ? QString::fromUtf8(c.environmentDriver) : QString();
        };
        const config::DeploymentSettings s = config::DeploymentSettings::load(ini.fileName(), env);
        EXPECT_EQ(s.driverName(), QString::fromUtf8(c.driver)) << c.file;
        EXPECT_EQ(s.embedded(), c.embedded) << c.file;
        EXPECT_TRUE(db::Session::defaultSession().hasDriver(s.driverName()));
    }
}

} // namespace
