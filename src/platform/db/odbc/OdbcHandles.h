#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <sql.h>
#include <sqlext.h>

namespace db::odbc {

// An ODBC handle freed with its owner; statements before their connection, connections before
// their environment (the holders keep their parents alive through shared pointers).
struct HandleDeleter {
    SQLSMALLINT type;
    void operator()(SQLHANDLE h) const;
};
using Handle = std::unique_ptr<void, HandleDeleter>;

Handle allocHandle(SQLSMALLINT type, SQLHANDLE parent);

// The secrets a connection knows (its password, role passwords it sent), so that no message
// built from the driver's diagnostics repeats them.
class Secrets {
public:
    void add(const QString& secret);
    // `message` with every known secret, every PWD= value of a connection string and every
    // IDENTIFIED BY word masked.
    QString scrub(QString message) const;

private:
    QStringList secrets_;
};

// The diagnostic records of a handle as one message, the drivers' own texts without the
// "[vendor][component]" tags before them, so an Oracle message starts with its ORA number.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle);

// The SQLSTATE of a handle's first diagnostic record, empty when there is none.
QString sqlState(SQLSMALLINT type, SQLHANDLE handle);

// Throws DbError with the handle's diagnostics (secrets masked) when `rc` is a failure.
void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const Secrets& secrets, const char* what);

// QString and SQLWCHAR (UTF-16 in unixODBC) without copying.
inline SQLWCHAR* wide(const QString& s)
{
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(s.utf16()));
}

} // namespace db::odbc
