#include "ServerModel.h"
#include "platform/db/DbError.h"
#include "SqliteErrors.h"
#include "SqliteValues.h"
#include <sqlite3.h>

namespace db::sqlite {

namespace {

// The SQLite function name of a routine: its Oracle name with "__" for each dot, so that it
// is a plain identifier ("ZEPRA.PKG_ZEPRA.GET_EMPRESA" -> "ZEPRA__PKG_ZEPRA__GET_EMPRESA").
QString sqlNameOf(const QString& oracleName)
{
    QString out;
    for (const QChar c : oracleName) {
        if (c == QLatin1Char('.'))
            out += QLatin1String("__");
        else if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.isDigit() || c == QLatin1Char('_'))
            out += c;
        else
            out += QLatin1Char('_');
    }
    return out;
}

// The stored objects work with the server's rights, not the session's.
struct OwnWork {
    explicit OwnWork(const ServerSession& s) : s_(s) { ++s_.ownWork; }
    ~OwnWork() { --s_.ownWork; }
    OwnWork(const OwnWork&) = delete;
    OwnWork& operator=(const OwnWork&) = delete;
    const ServerSession& s_;
};

std::vector<Row> run(const ServerSession& s, const char* sql, const std::vector<QVariant>& binds, bool wantRows)
{
    sqlite3* db = s.handle;
    const OwnWork own(s);   // also over the steps: SQLite prepares again after a schema change
    StatementPtr stmt = prepareStatement(db, sql);
    for (size_t i = 0; i < binds.size(); ++i)
        bindVariant(stmt.get(), int(i) + 1, binds[i]);
    std::vector<Row> rows;
    if (!wantRows) {
        runStatement(db, stmt.get(), sql);
        return rows;
    }
    const int columns = sqlite3_column_count(stmt.get());
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        Row row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(columnVariant(stmt.get(), c));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        throwLastError(db, sql, false);
    return rows;
}

} // namespace

std::vector<Row> ServerSession::select(const char* sql, const std::vector<QVariant>& binds) const
{
    return run(*this, sql, binds, true);
}

void ServerSession::exec(const char* sql, const std::vector<QVariant>& binds) const
{
    run(*this, sql, binds, false);
}

ServerModel& ServerModel::instance()
{
    static ServerModel model;
    return model;
}

void ServerModel::addSchema(const QString& name)
{
    if (!schemas_.contains(name, Qt::CaseInsensitive))
        schemas_.append(name);
}

void ServerModel::addFunction(const QString& oracleName, int argCount, StoredRoutine fn)
{
    const QString name = oracleName.trimmed().toUpper();
    routines_[name] = Routine{name, sqlNameOf(name), argCount, false, std::move(fn)};
}

void ServerModel::addProcedure(const QString& oracleName, int argCount, StoredRoutine fn)
{
    const QString name = oracleName.trimmed().toUpper();
    routines_[name] = Routine{name, sqlNameOf(name), argCount, true, std::move(fn)};
}

const ServerModel::Routine* ServerModel::find(const QString& oracleName) const
{
    const auto it = routines_.find(oracleName.toUpper());
    return it == routines_.end() ? nullptr : &it->second;
}

void ServerModel::addSequence(const QString& oracleName, qint64 start, qint64 increment)
{
    if (increment == 0)
        throw DbError(QStringLiteral("ORA-04002: INCREMENT must be a nonzero integer"));
    const QString name = oracleName.trimmed().toUpper();
    sequences_[name] = Sequence{name, name.section(QLatin1Char('.'), 0, 0), start, increment};
}

const ServerModel::Sequence* ServerModel::findSequence(const QString& oracleName) const
{
    const auto it = sequences_.find(oracleName.trimmed().toUpper());
    if (it == sequences_.end() || !it->first.contains(QLatin1Char('.')))
        return nullptr;
    for (const QString& schema : schemas_)
        if (schema.compare(it->second.schema, Qt::CaseInsensitive) == 0)
            return &it->second;
    return nullptr;
}

void ServerModel::clear()
{
    schemas_.clear();
    routines_.clear();
    sequences_.clear();
    login = nullptr;
    setRole = nullptr;
    mayAccess = nullptr;
    connected = nullptr;
    clock = nullptr;
}

} // namespace db::sqlite
