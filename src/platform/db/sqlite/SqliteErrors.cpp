#include "SqliteErrors.h"
#include "../DbError.h"
#include <sqlite3.h>

namespace db::sqlite {

namespace {

QString firstWord(std::string_view sql)
{
    size_t i = 0;
    while (i < sql.size() && !((sql[i] >= 'A' && sql[i] <= 'Z') || (sql[i] >= 'a' && sql[i] <= 'z')))
        ++i;
    size_t j = i;
    while (j < sql.size() && ((sql[j] >= 'A' && sql[j] <= 'Z') || (sql[j] >= 'a' && sql[j] <= 'z')))
        ++j;
    return QString::fromLatin1(sql.data() + i, int(j - i)).toUpper();
}

// The part after "prefix: ", when the message starts with the prefix.
bool detailAfter(const QString& message, const char* prefix, QString& detail)
{
    const QLatin1String p(prefix);
    if (!message.startsWith(p))
        return false;
    detail = message.mid(p.size()).trimmed();
    return true;
}

} // namespace

QString oracleRoutineName(const QString& sqlName)
{
    QString name = sqlName;
    return name.replace(QLatin1String("__"), QLatin1String("."));
}

QString oracleMessage(const QString& sqliteMessage, int extendedCode, std::string_view sql, bool sensitive)
{
    if (sqliteMessage.startsWith(QLatin1String("ORA-")))
        return sqliteMessage;
    QString code;
    QString detail;
    const int primary = extendedCode & 0xff;
    if (detailAfter(sqliteMessage, "no such table:", detail)) {
        code = QStringLiteral("ORA-00942: table or view does not exist");
    } else if (detailAfter(sqliteMessage, "no such column:", detail)
               || detailAfter(sqliteMessage, "no such function:", detail)) {
        code = sensitive ? QStringLiteral("ORA-00904: invalid identifier")
                         : QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(oracleRoutineName(detail));
        detail.clear();
    } else if (sqliteMessage.startsWith(QLatin1String("wrong number of arguments to function"))) {
        code = QStringLiteral("ORA-00909: invalid number of arguments");
        detail = oracleRoutineName(sqliteMessage.mid(38).trimmed());
    } else if (detailAfter(sqliteMessage, "ambiguous column name:", detail)) {
        code = QStringLiteral("ORA-00918: column ambiguously defined");
    } else if (sqliteMessage.contains(QLatin1String("syntax error")) || sqliteMessage == QLatin1String("incomplete input")
               || sqliteMessage.startsWith(QLatin1String("unrecognized token"))) {
        static const char* const verbs[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "CREATE", "DROP",
                                            "ALTER",  "BEGIN",  "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE"};
        const QString verb = firstWord(sql);
        bool known = false;
        for (const char* v : verbs)
            known = known || verb == QLatin1String(v);
        code = known ? QStringLiteral("ORA-00933: SQL command not properly ended")
                     : QStringLiteral("ORA-00900: invalid SQL statement");
        detail = sqliteMessage;
    } else if (extendedCode == SQLITE_CONSTRAINT_UNIQUE || extendedCode == SQLITE_CONSTRAINT_PRIMARYKEY) {
        detailAfter(sqliteMessage, "UNIQUE constraint failed:", detail);
        code = QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(detail.toUpper());
        detail.clear();
    } else if (extendedCode == SQLITE_CONSTRAINT_NOTNULL) {
        detailAfter(sqliteMessage, "NOT NULL constraint failed:", detail);
        code = QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(detail.toUpper());
        detail.clear();
    } else if (extendedCode == SQLITE_CONSTRAINT_FOREIGNKEY) {
        code = firstWord(sql) == QLatin1String("DELETE")
            ? QStringLiteral("ORA-02292: integrity constraint violated - child record found")
            : QStringLiteral("ORA-02291: integrity constraint violated - parent key not found");
    } else if (extendedCode == SQLITE_CONSTRAINT_CHECK) {
        detailAfter(sqliteMessage, "CHECK constraint failed:", detail);
        code = QStringLiteral("ORA-02290: check constraint (%1) violated").arg(detail);
        detail.clear();
    } else if (sqliteMessage.contains(QLatin1String("already exists"))) {
        code = QStringLiteral("ORA-00955: name is already used by an existing object");
        detail = sqliteMessage;
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        code = QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    } else {
        return sensitive ? QStringLiteral("ORA-00900: invalid SQL statement") : sqliteMessage;
    }
    if (sensitive || detail.isEmpty())
        return code;
    return QStringLiteral("%1 (%2)").arg(code, detail);
}

void throwLastError(sqlite3* db, std::string_view sql, bool sensitive)
{
    throw DbError(oracleMessage(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db), sql, sensitive));
}

} // namespace db::sqlite
