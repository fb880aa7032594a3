#include "ServerTestDatabase.h"
#include "platform/db/Query.h"
#include "platform/db/oracle/OracleDate.h"
#include "server/Accounts.h"
#include "server/DatabaseFolder.h"
#include "server/DemoCatalog.h"
#include "server/Schema.h"
#include "server/SuiteServer.h"
#include <stdexcept>
#include "support/TestPaths.h"

namespace server_test {

const config::DeploymentSettings& demoSettings()
{
    static const config::DeploymentSettings settings = [] {
        auto s = config::DeploymentSettings::load(testsupport::sourceFile(QStringLiteral("config/demo.ini")),
                                                  [](const char*) { return QString(); });
        if (!s.missingCredentials().isEmpty() || s.restrictedUserName.isEmpty() || s.restrictedPassword.isEmpty())
            throw std::runtime_error("config/demo.ini lacks the demo credentials");
        return s;
    }();
    return settings;
}

ServerTestDatabase::ServerTestDatabase()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    folderPath_ = dir_.path();
    server::registerSuiteServer();
    direct_ = std::make_unique<server::DirectDatabase>(folderPath_, server::suiteSchemas());
    direct_->setBulkLoad(true);   // a throw-away database: no waiting for the disk
    const auto& s = demoSettings();
    server::createSuiteTables(*direct_, s.rolePassword, hashIterations);
    server::createIndexes(*direct_);
    server::addUser(*direct_, s.userName, QStringLiteral("Demo"), s.password, {1, 2, 3, 4}, {server::suiteRole},
                    hashIterations);
    server::addUser(*direct_, s.restrictedUserName, QStringLiteral("Operador"), s.restrictedPassword,
                    server::restrictedCompanies(), {server::suiteRole}, hashIterations);
}

std::unique_ptr<db::Database> connectTo(const QString& folder, const QString& user, const QString& password)
{
    static int serial = 0;
    auto d = std::make_unique<db::Database>(QStringLiteral("ServerTest%1").arg(++serial));
    d->setParams({QStringLiteral("SERVER NAME=") + folder, QStringLiteral("USER NAME=") + user,
                  QStringLiteral("PASSWORD=") + password});
    return d;
}

std::unique_ptr<db::Database> connectAsModule(const QString& folder, const QString& user, const QString& password,
                                              int company)
{
    const auto& s = demoSettings();
    auto d = connectTo(folder, user, password);
    db::Query q(d->databaseName());
    q.setText(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + s.rolePassword);
    q.execute();
    q.setText(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
    q.execute();
    q.setText(QStringLiteral("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:empresa); END;"));
    q.setFloat(QStringLiteral("empresa"), company);
    q.execute();
    return d;
}

std::unique_ptr<db::Database> ServerTestDatabase::connect(const QString& user, const QString& password)
{
    return connectTo(folderPath_, user, password);
}

std::unique_ptr<db::Database> ServerTestDatabase::connectAsModule(int company)
{
    return connectAsModule(demoSettings().userName, demoSettings().password, company);
}

std::unique_ptr<db::Database> ServerTestDatabase::connectAsModule(const QString& user, const QString& password,
                                                                  int company)
{
    return server_test::connectAsModule(folderPath_, user, password, company);
}

void ServerTestDatabase::insert(const QString& sql, const QVariantList& values)
{
    server::Statement s(direct_->handle(), sql);
    for (int i = 0; i < values.size(); ++i)
        s.bind(i + 1, values[i]);
    s.run();
}

double day(const QDate& date, const QTime& time)
{
    return db::sqlite::toDayCount(QDateTime(date, time));
}

} // namespace server_test
