#include "PgServer.h"
#include "platform/db/Query.h"
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>

namespace pgtest {

QString connectionString()
{
    return QStringLiteral("Driver=%1;Servername=%2;Port=%3;Database=postgres;UseDeclareFetch=1;Fetch=2048")
        .arg(QStringLiteral(PG_TEST_DRIVER), QStringLiteral(PG_TEST_DIR))
        .arg(PG_TEST_PORT);
}

QStringList loginParams(const QString& password)
{
    return {QStringLiteral("SERVER NAME=") + connectionString(), QStringLiteral("USER NAME=r212"),
            QStringLiteral("PASSWORD=") + password};
}

PgDatabase::PgDatabase(const QString& name) : database(name, QStringLiteral("ODBC"))
{
    database.setParams(loginParams());
}

void exec(const QString& databaseName, const QString& sql)
{
    db::Query q(databaseName);
    q.setText(sql);
    q.execute();
}

namespace {

// Under ctest the fixture has started the cluster; a run of the program by itself starts its
// own and removes it at the end.
class ClusterEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        const QString socket = QStringLiteral("%1/.s.PGSQL.%2").arg(QStringLiteral(PG_TEST_DIR)).arg(PG_TEST_PORT);
        if (QFileInfo::exists(socket))
            return;
        started_ = run(QStringLiteral("start %1 %2 %3").arg(QStringLiteral(PG_TEST_DIR)).arg(PG_TEST_PORT)
                           .arg(QStringLiteral(PG_TEST_PASSWORD)));
        ASSERT_TRUE(started_) << "cannot start the PostgreSQL cluster in " << PG_TEST_DIR;
    }
    void TearDown() override
    {
        if (started_)
            run(QStringLiteral("stop %1").arg(QStringLiteral(PG_TEST_DIR)));
    }

private:
    static bool run(const QString& arguments)
    {
        const QString command = QStringLiteral(PG_CLUSTER_SCRIPT " ") + arguments;
        return std::system(command.toLocal8Bit().constData()) == 0;
    }
    bool started_ = false;
};

const auto* const cluster = testing::AddGlobalTestEnvironment(new ClusterEnvironment);

} // namespace

} // namespace pgtest
