#pragma once
#include "Driver.h"
#include <QString>
#include <map>
#include <memory>

namespace db {

// The process-wide engine session: knows the drivers and owns every open connection,
// each known by a small integer handle that the host and the module share.
class Session {
public:
    static Session& defaultSession();

    void registerDriver(const QString& name, DriverFactory factory);
    bool hasDriver(const QString& name) const;

    // Logs in through the named driver; returns the new connection's handle.
    int openConnection(const QString& driverName, const QStringList& params);
    void closeConnection(int handle);
    // The connection behind a handle; throws DbError for a handle this session did not
    // issue or has closed.
    Connection& connection(int handle) const;
    bool isOpen(int handle) const;

private:
    Session() = default;
    std::map<QString, DriverFactory> drivers_;       // upper-case names
    std::map<QString, std::unique_ptr<Driver>> driverInstances_;
    std::map<int, std::unique_ptr<Connection>> connections_;
    int nextHandle_ = 1;
};

} // namespace db
