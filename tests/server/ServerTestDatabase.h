#pragma once
#include "platform/config/DeploymentSettings.h"
#include "platform/db/Database.h"
#include "server/DirectDatabase.h"
#include <QTemporaryDir>
#include <memory>

namespace server_test {

// The demo's deployment settings (config/demo.ini).
const config::DeploymentSettings& demoSettings();

// A fresh suite database in a temporary folder: every table and index, the error catalogue,
// the role, the demo user (all companies) and the restricted user (companies 1 and 3), with
// cheap hashes so that log-ins stay fast. Rows are added through `direct()`; statements of
// the module run through `connect()`.
class ServerTestDatabase {
public:
    ServerTestDatabase();
    const QString& folder() const { return folderPath_; }
    server::DirectDatabase& direct() { return *direct_; }

    // A database object of the engine over this folder, logged in on first use.
    std::unique_ptr<db::Database> connect(const QString& user, const QString& password);
    // Logged in as the demo user, with the role, the session settings and company 1, as the
    // module's own log-in leaves it.
    std::unique_ptr<db::Database> connectAsModule(int company = 1);
    std::unique_ptr<db::Database> connectAsModule(const QString& user, const QString& password, int company);

    // A row through the private connection: "INSERT INTO ... VALUES (?1, ...)".
    void insert(const QString& sql, const QVariantList& values);

    static constexpr int hashIterations = 1000;

private:
    QTemporaryDir dir_;
    QString folderPath_;
    std::unique_ptr<server::DirectDatabase> direct_;
};

// A database object of the engine over any database folder, logged in on first use; and logged
// in as the module's own log-in leaves it (the role, the session settings, the company).
std::unique_ptr<db::Database> connectTo(const QString& folder, const QString& user, const QString& password);
std::unique_ptr<db::Database> connectAsModule(const QString& folder, const QString& user, const QString& password,
                                              int company);

// The day count of a local date and time, as the engine stores dates.
double day(const QDate& date, const QTime& time = QTime(0, 0));

} // namespace server_test
