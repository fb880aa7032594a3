#include "Session.h"
#include "DbError.h"
#include "odbc/OdbcDriver.h"
#include "sqlite/SqliteDriver.h"

namespace db {

Session& Session::defaultSession()
{
    static Session session;
    // The embedded and the pass-through drivers are always there; registering them calls back
    // into this function, so the flag is set first.
    static bool builtins = false;
    if (!builtins) {
        builtins = true;
        sqlite::registerDriver();
        odbc::registerDriver();
    }
    return session;
}

void Session::registerDriver(const QString& name, DriverFactory factory)
{
    const QString key = name.toUpper();
    driverInstances_.erase(key);
    drivers_[key] = std::move(factory);
}

bool Session::hasDriver(const QString& name) const
{
    return drivers_.count(name.toUpper()) != 0;
}

int Session::openConnection(const QString& driverName, const QStringList& params)
{
    const QString key = driverName.toUpper();
    auto factory = drivers_.find(key);
    if (factory == drivers_.end())
        throw DbError(QStringLiteral("Driver not found: %1").arg(driverName));
    auto& driver = driverInstances_[key];
    if (!driver)
        driver = factory->second();
    auto conn = driver->connect(params);
    const int handle = nextHandle_++;
    connections_.emplace(handle, std::move(conn));
    return handle;
}

void Session::closeConnection(int handle)
{
    connections_.erase(handle);
}

Connection& Session::connection(int handle) const
{
    auto it = connections_.find(handle);
    if (it == connections_.end())
        throw DbError(QStringLiteral("Invalid connection handle: %1").arg(handle));
    return *it->second;
}

bool Session::isOpen(int handle) const
{
    return connections_.count(handle) != 0;
}

} // namespace db
