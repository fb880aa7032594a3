#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Session.h"
#include <algorithm>

namespace db {

namespace {
std::vector<Database*>& registry()
{
    static std::vector<Database*> all;
    return all;
}

QString lineName(const QString& line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return (eq < 0 ? line : line.left(eq)).trimmed();
}
} // namespace

Database::Database(const QString& databaseName, const QString& driverName)
    : name_(databaseName), driver_(driverName)
{
    registry().push_back(this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // Closing a connection never raises in practice; a destructor must not.
    }
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Database* Database::find(const QString& databaseName)
{
    for (Database* d : registry())
        if (d->name_.compare(databaseName, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

void Database::setDriverName(const QString& name)
{
    if (connected())
        throw DbError(QStringLiteral("Cannot change the driver of an open database: %1").arg(name_));
    driver_ = name;
}

void Database::setParams(const QStringList& lines)
{
    if (connected())
        throw DbError(QStringLiteral("Cannot change the parameters of database %1 while it holds a connection")
                          .arg(name_));
    params_ = lines;
}

QString Database::param(const QString& name) const
{
    for (const QString& line : params_) {
        if (lineName(line).compare(name, Qt::CaseInsensitive) == 0) {
            const int eq = line.indexOf(QLatin1Char('='));
            return eq < 0 ? QString() : line.mid(eq + 1);
        }
    }
    return {};
}

bool Database::hasParam(const QString& name) const
{
    return std::any_of(params_.begin(), params_.end(), [&](const QString& line) {
        return lineName(line).compare(name, Qt::CaseInsensitive) == 0;
    });
}

void Database::open()
{
    if (connected())
        return;
    Session& session = Session::defaultSession();
    handle_ = session.openConnection(driver_, params_);
    conn_ = &session.connection(handle_);
    adopted_ = false;
    // An error here propagates to whatever caused the log-in; the connection stays open.
    if (afterConnect)
        afterConnect(*this);
}

Connection& Database::connection()
{
    if (adopted_ && !Session::defaultSession().isOpen(handle_)) {
        // The owner closed its connection under us.
        const int h = handle_;
        release();
        throw DbError(QStringLiteral("Invalid connection handle: %1").arg(h));
    }
    open();
    return *conn_;
}

void Database::closeDatasets()
{
    // Closing detaches, so work on a copy.
    const auto open = queries_;
    for (Query* q : open)
        q->close();
}

void Database::close()
{
    closeDatasets();
    if (!connected())
        return;
    if (adopted_) {
        release();
        return;
    }
    Session::defaultSession().closeConnection(handle_);
    conn_ = nullptr;
    handle_ = 0;
}

void Database::adopt(int handle)
{
    Connection& c = Session::defaultSession().connection(handle);  // refuses unknown handles
    close();
    conn_ = &c;
    handle_ = handle;
    adopted_ = true;
}

void Database::release()
{
    closeDatasets();
    if (!adopted_)
        return;
    conn_ = nullptr;
    handle_ = 0;
    adopted_ = false;
}

void Database::attach(Query* q)
{
    if (std::find(queries_.begin(), queries_.end(), q) == queries_.end())
        queries_.push_back(q);
}

void Database::detach(Query* q)
{
    queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end());
}

} // namespace db
