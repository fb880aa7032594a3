#include "Accounts.h"
#include "PasswordHash.h"
#include "StoredObjects.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/server/ServerModel.h"

// Log-in and SET ROLE check the stored salted hashes. The errors name neither password.
// Without the suite's role a session reaches only its own session rows.

namespace server {

namespace {
using db::sqlite::ServerSession;

void checkLogin(ServerSession& s, const QString& user, const QString& password)
{
    if (password.isEmpty())
        throw db::DbError(QStringLiteral("ORA-01005: null password given; logon denied"));
    const auto rows = s.select("SELECT senha_hash FROM zepra.usuario WHERE nome_usuario = ?1 AND ativo = 1",
                               {user.trimmed().toUpper()});
    if (rows.empty() || !password_hash::verify(password, rows.front().at(0).toString()))
        throw db::DbError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
}

void checkRole(ServerSession& s, const QString& role, const QString& password)
{
    const QString name = role.trimmed().toUpper();
    const auto rows = s.select("SELECT r.senha_hash FROM zepra.papel r, zepra.usuario_papel u "
                               "WHERE r.nome_papel = ?1 AND u.nome_papel = r.nome_papel AND u.nome_usuario = ?2",
                               {name, s.user.toUpper()});
    if (rows.empty())
        throw db::DbError(QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(name));
    if (password.isEmpty() || !password_hash::verify(password, rows.front().at(0).toString()))
        throw db::DbError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(name));
    s.roles.insert(name);
}
// The suite's tables are granted to the role; the session rows are every session's, as the
// host writes them before anything else.
bool mayAccess(const ServerSession& s, const QString& schema, const QString& table)
{
    return s.roles.count(suiteRole) > 0
        || (schema == QLatin1String("ZEPRA") && table == QLatin1String("ZEPRA_SESSION"));
}
} // namespace

void registerAccessRules(db::sqlite::ServerModel& model)
{
    model.login = checkLogin;
    model.setRole = checkRole;
    model.mayAccess = mayAccess;
}

} // namespace server
