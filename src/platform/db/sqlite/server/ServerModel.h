#pragma once
// db/sqlite/server: the embedded server's model (schemas, stored objects, sequences), a connection's session state, SQLite values and errors in Oracle's terms.
// May include: db/oracle, db/ core, SQLite, Qt Core and the standard library.
#include "platform/db/Types.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <set>
#include <vector>

struct sqlite3;

namespace db::sqlite {

class SubqueryCache;

// Per-connection server state that stored objects read and change.
struct ServerSession {
    sqlite3* handle = nullptr;
    QString user;                                 // upper-case user name of the log-in
    QString dateFormat = QStringLiteral("DD-MON-RR");  // Oracle mask used for text<->date
    QString numericCharacters = QStringLiteral(".,"); // decimal, group
    QString dateLanguage = QStringLiteral("AMERICAN");  // NLS_DATE_LANGUAGE: month and day names
    QString currency = QStringLiteral("$");             // NLS_CURRENCY: the L of number formats
    std::map<QString, qint64> sequenceValues;     // CURRVAL of each sequence this session advanced
    std::set<QString> roles;                      // enabled roles, upper-case
    std::map<QString, QVariant> vars;             // package state, by upper-case name
    mutable int ownWork = 0;                      // >0 while a stored object prepares its own statement
    // The answers of the correlated subqueries of the statement execution whose step runs; null
    // outside of one (nothing is kept then).
    SubqueryCache* subqueries = nullptr;

    // Plain SQLite statements on this connection for the stored objects' own work.
    // Binds are positional (?1, ?2 ...). Throws DbError.
    std::vector<Row> select(const char* sql, const std::vector<QVariant>& binds = {}) const;
    void exec(const char* sql, const std::vector<QVariant>& binds = {}) const;
};

// A stored function or procedure; arguments and result are null, QString, qlonglong, double
// or QDateTime (dates arrive as day counts when SQLite cannot tell; see OracleDate.h).
// Throw DbError("ORA-2xxxx: ...") to raise a server error.
using StoredRoutine = std::function<QVariant(ServerSession&, const std::vector<QVariant>& args)>;

// The suite's database as the embedded driver sees it: schemas, stored objects, log-in rules.
// One per process; the server stand-in fills it before the first connection.
class ServerModel {
public:
    static ServerModel& instance();

    // A schema becomes an attached database file "<dir>/<name>.db".
    void addSchema(const QString& name);
    const QStringList& schemas() const { return schemas_; }

    // Oracle names, matched without regard to case: "ZEPRA.PKG_ZEPRA.GET_EMPRESA",
    // "ZEPRA.PERMISSAO_EMPRESA". `argCount` -1 takes any number.
    // A function with argCount 0 may be written without parentheses in a statement.
    void addFunction(const QString& oracleName, int argCount, StoredRoutine fn);
    void addProcedure(const QString& oracleName, int argCount, StoredRoutine fn);

    struct Routine {
        QString oracleName;   // upper-case
        QString sqlName;      // the SQLite function name it is registered under
        int argCount = -1;
        bool procedure = false;
        StoredRoutine fn;
    };
    const Routine* find(const QString& oracleName) const;
    const std::map<QString, Routine>& routines() const { return routines_; }

    // A sequence "SCHEMA.NAME"; its last value is kept in the schema's database file.
    // Throws DbError (ORA-04002) for an increment of 0.
    void addSequence(const QString& oracleName, qint64 start = 1, qint64 increment = 1);

    struct Sequence {
        QString oracleName;   // upper-case "SCHEMA.NAME"
        QString schema;       // as the schema was added
        qint64 start = 1;
        qint64 increment = 1;
    };
    // Null when no such sequence was declared, or its schema is not one of the model's.
    const Sequence* findSequence(const QString& oracleName) const;

    // Checks a log-in; throws DbError (ORA-01017) when refused. Without a rule every log-in passes.
    std::function<void(ServerSession&, const QString& user, const QString& password)> login;
    // Checks SET ROLE; throws DbError (ORA-01979, ORA-01924) when refused. Without a rule it passes.
    std::function<void(ServerSession&, const QString& role, const QString& password)> setRole;
    // Whether the session's own statements may read or write a schema's table (both names
    // upper-case); a refusal is ORA-01031 when the statement is prepared. The stored objects'
    // own statements are never asked, nor tables outside the schemas. Without a rule all are open.
    std::function<bool(const ServerSession&, const QString& schema, const QString& table)> mayAccess;
    // Runs on every new connection after the schemas are attached (temporary tables, views).
    std::function<void(ServerSession&)> connected;
    // The server's clock for SYSDATE; the local clock when empty (tests set a skewed one).
    std::function<QDateTime()> clock;

    void clear();

private:
    QStringList schemas_;
    std::map<QString, Routine> routines_;   // by upper-case Oracle name
    std::map<QString, Sequence> sequences_; // by upper-case Oracle name
};

} // namespace db::sqlite
