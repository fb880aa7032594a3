#include "SqliteErrors.h"
#include "platform/db/DbError.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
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

// The token SQLite quotes ("near \"FROM\": syntax error" names FROM), empty when none.
QString quotedToken(const QString& message)
{
    const qsizetype open = message.indexOf(QLatin1Char('"'));
    const qsizetype close = open < 0 ? -1 : message.indexOf(QLatin1Char('"'), open + 1);
    return close < 0 ? QString() : QStringLiteral("near %1").arg(message.mid(open, close - open + 1));
}

// "table X already exists" names X.
QString alreadyUsedName(const QString& message)
{
    const QStringList words = message.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.size() == 4 ? words.at(1).toUpper() : QString();
}

// "table T has 2 columns but 3 values were supplied", "3 values for 2 columns": Oracle's
// too many or not enough values.
bool valueCounts(const QString& message, QString& code)
{
    static const QRegularExpression hasColumns(QStringLiteral("has (\\d+) columns but (\\d+) values were supplied"));
    // The second also as "table ora_rows has 3 values for 2 columns", from an INSERT ... SELECT.
    static const QRegularExpression valuesFor(QStringLiteral("(?:^|has )(\\d+) values for (\\d+) columns"));
    int columns = 0;
    int values = 0;
    if (const QRegularExpressionMatch m = hasColumns.match(message); m.hasMatch()) {
        columns = m.captured(1).toInt();
        values = m.captured(2).toInt();
    } else if (const QRegularExpressionMatch v = valuesFor.match(message); v.hasMatch()) {
        values = v.captured(1).toInt();
        columns = v.captured(2).toInt();
    } else {
        return false;
    }
    code = values > columns ? QStringLiteral("ORA-00913: too many values")
                            : QStringLiteral("ORA-00947: not enough values");
    return true;
}

// Faults of the files and the machine under them, without a file to name.
QString fileFault(int primary, int extendedCode)
{
    switch (primary) {
    case SQLITE_READONLY:
        return QStringLiteral("ORA-16000: database open for read-only access");
    case SQLITE_NOTADB:
        return QStringLiteral("ORA-01122: database file failed verification check");
    case SQLITE_CORRUPT:
        return QStringLiteral("ORA-01578: ORACLE data block corrupted");
    case SQLITE_CANTOPEN:
        return QStringLiteral("ORA-01157: cannot identify/lock data file - see DBWR trace file");
    case SQLITE_IOERR:
        return extendedCode == SQLITE_IOERR_READ || extendedCode == SQLITE_IOERR_SHORT_READ
            ? QStringLiteral("ORA-01115: IO error reading block from file")
            : QStringLiteral("ORA-01114: IO error writing block to file");
    case SQLITE_FULL:
        return QStringLiteral("ORA-01114: IO error writing block to file (disk full)");
    case SQLITE_NOMEM:
        return QStringLiteral("ORA-04030: out of process memory");
    case SQLITE_INTERRUPT:
        return QStringLiteral("ORA-01013: user requested cancel of current operation");
    case SQLITE_TOOBIG:
        return QStringLiteral("ORA-01489: result of string concatenation is too long");
    case SQLITE_MISMATCH:
        return QStringLiteral("ORA-00932: inconsistent datatypes");
    case SQLITE_RANGE:
        return QStringLiteral("ORA-01006: bind variable does not exist");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("ORA-01031: insufficient privileges");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("ORA-02290: check constraint violated");
    default:
        return {};
    }
}

// "ORA-01110: data file 2: '/plant/db/zepra_fis.db'"
QString dataFileName(int fileNumber, const QString& path)
{
    return QStringLiteral("ORA-01110: data file %1: '%2'").arg(fileNumber).arg(path);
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
        detail = quotedToken(sqliteMessage);
    } else if (extendedCode == SQLITE_CONSTRAINT_UNIQUE || extendedCode == SQLITE_CONSTRAINT_PRIMARYKEY) {
        detailAfter(sqliteMessage, "UNIQUE constraint failed:", detail);
        code = QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(detail.toUpper());
        detail.clear();
    } else if (extendedCode == SQLITE_CONSTRAINT_NOTNULL) {
        detailAfter(sqliteMessage, "NOT NULL constraint failed:", detail);
        // An UPDATE that empties a NOT NULL column is Oracle's ORA-01407; an INSERT ORA-01400.
        code = firstWord(sql) == QLatin1String("UPDATE")
            ? QStringLiteral("ORA-01407: cannot update (%1) to NULL").arg(detail.toUpper())
            : QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(detail.toUpper());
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
        detail = alreadyUsedName(sqliteMessage);
    } else if (valueCounts(sqliteMessage, code)) {
    } else if (sqliteMessage.startsWith(QLatin1String("misuse of aggregate"))
               || sqliteMessage.startsWith(QLatin1String("misuse of window function"))) {
        code = QStringLiteral("ORA-00934: group function is not allowed here");
    } else if (detailAfter(sqliteMessage, "no such savepoint:", detail)) {
        code = QStringLiteral("ORA-01086: savepoint '%1' never established in this session or is invalid")
                   .arg(detail.toUpper());
        detail.clear();
    } else if (sqliteMessage.contains(QLatin1String("ORDER BY term out of range"))) {
        code = QStringLiteral("ORA-01785: ORDER BY item must be the number of a SELECT-list expression");
    } else if (sqliteMessage.contains(QLatin1String("do not have the same number of result columns"))) {
        code = QStringLiteral("ORA-01789: query block has incorrect number of result columns");
    } else if (sqliteMessage.startsWith(QLatin1String("sub-select returns"))) {
        code = QStringLiteral("ORA-00913: too many values");
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        code = QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    } else {
        code = fileFault(primary, extendedCode);
        if (code.isEmpty())
            return sensitive ? QStringLiteral("ORA-00900: invalid SQL statement")
                             : QStringLiteral("ORA-00600: internal error code, arguments: [engine], [%1]")
                                   .arg(extendedCode);
    }
    if (sensitive || detail.isEmpty())
        return code;
    return QStringLiteral("%1 (%2)").arg(code, detail);
}

QString missingDataFile(int fileNumber, const QString& path)
{
    return QStringLiteral("ORA-01157: cannot identify/lock data file %1 - see DBWR trace file (%2)")
        .arg(fileNumber)
        .arg(dataFileName(fileNumber, path));
}

QString dataFileMessage(int extendedCode, int fileNumber, const QString& path)
{
    if (extendedCode == SQLITE_READONLY_DBMOVED)   // deleted or moved while in use
        return QStringLiteral("ORA-01116: error in opening database file %1 (%2; ORA-27041: unable to open file)")
            .arg(fileNumber)
            .arg(dataFileName(fileNumber, path));
    switch (extendedCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("ORA-01122: database file %1 failed verification check (%2; "
                              "ORA-01210: data file header is media corrupt)")
            .arg(fileNumber)
            .arg(dataFileName(fileNumber, path));
    case SQLITE_READONLY:
        return QStringLiteral("ORA-00372: file %1 cannot be modified at this time (%2)")
            .arg(fileNumber)
            .arg(dataFileName(fileNumber, path));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired (%1)")
            .arg(dataFileName(fileNumber, path));
    case SQLITE_NOMEM:
        return QStringLiteral("ORA-04030: out of process memory");
    default:
        return missingDataFile(fileNumber, path);
    }
}

void throwLastError(sqlite3* db, std::string_view sql, bool sensitive)
{
    const int extendedCode = sqlite3_extended_errcode(db);
    if ((extendedCode & 0xff) == SQLITE_READONLY) {
        // Name the file that refuses the write, as Oracle names a read-only data file, or the
        // one that is gone from its folder.
        const bool moved = extendedCode == SQLITE_READONLY_DBMOVED;
        for (int i = 2; const char* name = sqlite3_db_name(db, i); ++i) {
            const QString path = QString::fromUtf8(sqlite3_db_filename(db, name));
            if (moved ? !QFileInfo::exists(path) : sqlite3_db_readonly(db, name) == 1)
                throw DbError(dataFileMessage(extendedCode, i - 1, path));
        }
    }
    throw DbError(oracleMessage(QString::fromUtf8(sqlite3_errmsg(db)), extendedCode, sql, sensitive));
}

} // namespace db::sqlite
