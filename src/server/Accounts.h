#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace server {

class DirectDatabase;

// The role that grants the suite's programs their rights.
inline const QString suiteRole = QStringLiteral("ZEPRA_USER");

// Passwords are stored as salted hashes only (see PasswordHash.h).
void addRole(DirectDatabase& db, const QString& role, const QString& password, int iterations);
// A user (name kept in capitals, as the server compares it), the companies it may see and
// the roles granted to it.
void addUser(DirectDatabase& db, const QString& name, const QString& fullName, const QString& password,
             const QList<int>& companies, const QStringList& roles, int iterations);

} // namespace server
