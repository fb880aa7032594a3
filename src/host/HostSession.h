#pragma once
#include "platform/config/DeploymentSettings.h"
#include "platform/db/Database.h"
#include <QString>
#include <QStringList>

namespace host {

// What the suite's host does before it calls the module: log in to the plant's database with
// its role, language settings and company, and leave its connection parameters as "*BDE*"
// rows of the session table for the module to take.
class HostSession {
public:
    struct Options {
        int company = 1;
        int language = 1;
    };

    // Logs in; throws db::DbError when refused.
    HostSession(const config::DeploymentSettings& settings, const Options& options);
    ~HostSession();

    int handle() const { return database_.handle(); }
    db::Database& database() { return database_; }

    // The parameter lines the module is to adopt; never the password.
    QStringList moduleParams() const;
    // Writes moduleParams() (or the given lines) as "*BDE*" rows, in order.
    void writeSessionRows();
    void writeSessionRows(const QStringList& lines);

private:
    config::DeploymentSettings settings_;
    Options options_;
    db::Database database_;
};

} // namespace host
