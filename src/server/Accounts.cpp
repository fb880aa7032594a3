#include "Accounts.h"
#include "DirectDatabase.h"
#include "PasswordHash.h"

namespace server {

void addRole(DirectDatabase& db, const QString& role, const QString& password, int iterations)
{
    Statement(db.handle(), QStringLiteral("INSERT INTO zepra.papel (nome_papel, senha_hash) VALUES (?1, ?2)"))
        .bind(1, role.toUpper())
        .bind(2, password_hash::make(password, iterations))
        .run();
}

void addUser(DirectDatabase& db, const QString& name, const QString& fullName, const QString& password,
             const QList<int>& companies, const QStringList& roles, int iterations)
{
    const QString user = name.trimmed().toUpper();
    Statement(db.handle(), QStringLiteral("INSERT INTO zepra.usuario (nome_usuario, nome_completo, senha_hash, ativo) "
                                          "VALUES (?1, ?2, ?3, 1)"))
        .bind(1, user)
        .bind(2, fullName)
        .bind(3, password_hash::make(password, iterations))
        .run();
    Statement company(db.handle(), QStringLiteral("INSERT INTO zepra.usuario_empresa (nome_usuario, codigo_empresa) "
                                                  "VALUES (?1, ?2)"));
    for (int code : companies)
        company.bind(1, user).bind(2, code).run();
    Statement grant(db.handle(), QStringLiteral("INSERT INTO zepra.usuario_papel (nome_usuario, nome_papel) "
                                                "VALUES (?1, ?2)"));
    for (const QString& role : roles)
        grant.bind(1, user).bind(2, role.toUpper()).run();
}

} // namespace server
