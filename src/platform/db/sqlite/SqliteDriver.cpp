#include "SqliteDriver.h"
#include "../DbError.h"
#include "../Session.h"
#include "platform/db/oracle/OracleDate.h"
#include "platform/db/sqlite/functions/OracleFunctions.h"
#include "platform/db/sqlite/dialect/OracleRewriter.h"
#include "platform/db/sqlite/dialect/SqlLexer.h"
#include "platform/db/sqlite/dialect/ViewColumns.h"
#include "../SqlQuoting.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "platform/db/sqlite/server/SqliteErrors.h"
#include "platform/db/sqlite/server/SqliteValues.h"
#include "platform/db/sqlite/functions/SubqueryCache.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>
#include <cstring>

namespace db::sqlite {

namespace {

// Shared by a connection and its cursors: the database closes when the last of them goes.
struct ConnectionState {
    sqlite3* db = nullptr;
    ServerSession session;
    ~ConnectionState()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

// name=value lines: the first line with the name, without regard to case.
QString paramValue(const QStringList& params, const QString& name)
{
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1);
        while (value.endsWith(QLatin1Char('\r')) || value.endsWith(QLatin1Char('\n')))
            value.chop(1);
        return value;
    }
    return {};
}

void execPlain(sqlite3* db, const char* sql)
{
    runStatement(db, prepareStatement(db, sql).get(), sql);
}

// A schema's file joins the connection as it is: a missing file stays missing (the connection
// is refused, naming it), one the user may not write is read-only, one that is no database is
// refused. `fileNumber` counts the schemas from 1, as Oracle numbers data files.
void attachSchema(sqlite3* db, const QString& folder, const QString& schema, int fileNumber)
{
    const QString path = QFileInfo(QDir(folder).filePath(schema + QStringLiteral(".db"))).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        throw DbError(missingDataFile(fileNumber, path));
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
    const std::string attach = QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(schema).toStdString();
    StatementPtr st = prepareStatement(db, attach);
    bindVariant(st.get(), 1, uri);
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        throw DbError(dataFileMessage(sqlite3_extended_errcode(db), fileNumber, path));
}

FieldType typeFromDeclaration(const char* declared)
{
    if (!declared)
        return FieldType::Unknown;
    const QString type = QString::fromUtf8(declared).section(QLatin1Char('('), 0, 0).trimmed().toUpper();
    if (type == QLatin1String("DATE") || type.startsWith(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    static const char* const numbers[] = {"NUMBER", "INTEGER", "INT", "FLOAT", "REAL", "NUMERIC", "DECIMAL",
                                          "DOUBLE", "DOUBLE PRECISION", "SMALLINT", "BIGINT"};
    for (const char* n : numbers)
        if (type == QLatin1String(n))
            return FieldType::Float;
    static const char* const texts[] = {"VARCHAR2", "VARCHAR", "NVARCHAR2", "CHAR", "CHARACTER", "NCHAR", "TEXT",
                                        "CLOB", "NCLOB", "LONG"};
    for (const char* t : texts)
        if (type == QLatin1String(t))
            return FieldType::String;
    if (type == QLatin1String("BLOB") || type == QLatin1String("RAW") || type == QLatin1String("LONG RAW"))
        return FieldType::Blob;
    return FieldType::Unknown;
}

std::vector<std::string> firstColumn(sqlite3* db, const char* sql, const std::vector<std::string>& args);

// The declared type of a view's column, from the types its definition keeps; empty when there is
// no such view or column. An unqualified name is the view SQLite would take.
std::string viewColumnType(sqlite3* db, const RewrittenSql::Origin& column)
{
    const std::vector<std::string> schemas =
        column.schema.empty() ? firstColumn(db, "SELECT name FROM pragma_database_list ORDER BY seq", {})
                              : std::vector<std::string>{column.schema};
    for (const std::string& s : schemas) {
        const std::string sql = "SELECT sql FROM " + sqlQuotedIdentifier(QString::fromStdString(s)).toStdString() + ".sqlite_master WHERE type = 'view' AND name = ?1 "
                                "COLLATE NOCASE";
        const std::vector<std::string> definition = firstColumn(db, sql.c_str(), {column.table});
        if (definition.empty())
            continue;
        const auto columns = dialect::viewColumns(definition.front());
        const auto it = columns.find(upperAscii(column.column));
        return it == columns.end() ? std::string() : it->second;
    }
    return {};
}

// The declared type of a table or view column, empty when there is no such column.
std::string declaredType(sqlite3* db, const RewrittenSql::Origin& column)
{
    const char* type = nullptr;
    const int rc = sqlite3_table_column_metadata(db, column.schema.empty() ? nullptr : column.schema.c_str(),
                                                 column.table.c_str(), column.column.c_str(), &type, nullptr, nullptr,
                                                 nullptr, nullptr);
    if (rc == SQLITE_OK)
        return std::string(type ? type : "");
    return viewColumnType(db, column);
}

// The names one statement's rows give in their first column.
std::vector<std::string> firstColumn(sqlite3* db, const char* sql, const std::vector<std::string>& args)
{
    std::vector<std::string> out;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return out;
    }
    for (size_t i = 0; i < args.size(); ++i)
        sqlite3_bind_text(raw, int(i + 1), args[i].c_str(), int(args[i].size()), SQLITE_STATIC);
    while (sqlite3_step(raw) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    sqlite3_finalize(raw);
    return out;
}

// The schema SQLite takes for a table (the first database that has it, when none is named) and
// the table's columns in their declared order.
DeclaredTable declaredTable(sqlite3* db, const std::string& schema, const std::string& table)
{
    const std::vector<std::string> schemas =
        schema.empty() ? firstColumn(db, "SELECT name FROM pragma_database_list ORDER BY seq", {})
                       : std::vector<std::string>{schema};
    for (const std::string& s : schemas) {
        std::vector<std::string> columns =
            firstColumn(db, "SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid", {table, s});
        if (!columns.empty())
            return {s, std::move(columns)};
    }
    return {};
}

FieldType typeFromStorage(int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return FieldType::Integer;
    case SQLITE_FLOAT:
        return FieldType::Float;
    case SQLITE_BLOB:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// Reads and writes of a schema's tables by the session's own statements go through the model's
// rule; SQLite refuses a denied statement when it is prepared (SQLITE_AUTH, ORA-01031).
int authorize(void* data, int action, const char* table, const char*, const char* schema, const char*)
{
    const auto* session = static_cast<const ServerSession*>(data);
    if (session->ownWork > 0 || !table || !schema)
        return SQLITE_OK;
    if (action != SQLITE_READ && action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE)
        return SQLITE_OK;
    if (std::strcmp(schema, "main") == 0 || std::strcmp(schema, "temp") == 0 || std::strncmp(table, "sqlite_", 7) == 0)
        return SQLITE_OK;
    try {
        const auto& rule = ServerModel::instance().mayAccess;
        return !rule || rule(*session, QString::fromUtf8(schema).toUpper(), QString::fromUtf8(table).toUpper())
            ? SQLITE_OK
            : SQLITE_DENY;
    } catch (...) {
        return SQLITE_DENY;   // nothing may unwind through SQLite
    }
}

class ConnectionLock {
public:
    explicit ConnectionLock(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
    ~ConnectionLock() { sqlite3_mutex_leave(mutex_); }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* mutex_;   // null when SQLite runs without locks: enter and leave do nothing
};

// While a cursor's statement steps, its correlated subqueries' answers are its own: cursors open
// at once on one connection, and stored objects' statements run within a step, each see the
// right cache.
class SubqueryScope {
public:
    SubqueryScope(ServerSession& session, SubqueryCache& cache) : session_(session), saved_(session.subqueries)
    {
        session.subqueries = &cache;
    }
    ~SubqueryScope() { session_.subqueries = saved_; }
    SubqueryScope(const SubqueryScope&) = delete;
    SubqueryScope& operator=(const SubqueryScope&) = delete;

private:
    ServerSession& session_;
    SubqueryCache* saved_;
};

class SqliteCursor : public Cursor {
public:
    // A cursor over no statement has no fields and no rows.
    SqliteCursor() = default;

    SqliteCursor(std::shared_ptr<ConnectionState> state, StatementPtr stmt, const RewrittenSql& rw)
        : state_(std::move(state)), stmt_(std::move(stmt)), sensitive_(rw.sensitive)
    {
        sqlite3_stmt* st = stmt_.get();
        const int count = sqlite3_column_count(st);
        bool unknown = false;
        for (int i = 0; i < count; ++i) {
            const char* rawName = sqlite3_column_name(st, i);
            if (!rawName)
                throw DbError(QStringLiteral("ORA-04030: out of process memory"));
            QString name = QString::fromUtf8(rawName);
            // Oracle upper-cases every identifier not written in double quotes.
            if (!rw.quotedNames.count(rawName))
                name = name.toUpper();
            FieldType type = typeFromDeclaration(sqlite3_column_decltype(st, i));
            if (type == FieldType::Unknown)
                type = typeFromForm(rw, name);
            unknown = unknown || type == FieldType::Unknown;
            fields_.push_back({name, type});
        }
        if (!unknown)
            return;
        // An expression's type is its first value's.
        pending_ = step();
        for (int i = 0; i < count; ++i)
            if (fields_[size_t(i)].type == FieldType::Unknown)
                fields_[size_t(i)].type = pending_ ? typeFromStorage(sqlite3_column_type(st, i)) : FieldType::String;
    }

    const std::vector<FieldDef>& fields() const override { return fields_; }

    int fetch(RowStore& rows, int count) override
    {
        if (!stmt_)
            return 0;
        // Every SQLite call takes the connection's lock; held here, each call takes it again at
        // the cost of a counter, and the column values keep() reads stay safe to read.
        const ConnectionLock lock(state_->db);
        const int width = int(fields_.size());
        for (int fetched = 0; fetched < count; ++fetched) {
            if (!pending_ && !step())
                return fetched;
            pending_ = false;
            rows.appendRow();
            try {
                for (int i = 0; i < width; ++i)
                    keep(rows, i);
            } catch (...) {
                rows.dropLastRow();   // no row with some of its values
                throw;
            }
        }
        return count;
    }

private:
    // Where SQLite knows no declared type: a date by the expression's form, or the declared
    // type of the table column the value comes from.
    FieldType typeFromForm(const RewrittenSql& rw, const QString& name) const
    {
        const auto same = [&](const std::string& n) {
            return QString::fromStdString(n).compare(name, Qt::CaseInsensitive) == 0;
        };
        for (const std::string& dateColumn : rw.dateColumns)
            if (same(dateColumn))
                return FieldType::DateTime;
        for (const auto& [column, origin] : rw.columnOrigins)
            if (same(column))
                return typeFromDeclaration(declaredType(state_->db, origin).c_str());
        return FieldType::Unknown;
    }

    // The cursor's statement runs once: its subquery answers belong to that run and go with it.
    bool step()
    {
        if (!stmt_)
            return false;
        const ConnectionLock lock(state_->db);
        int rc;
        {
            const SubqueryScope scope(state_->session, subqueries_);
            rc = sqlite3_step(stmt_.get());
        }
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            stmt_.reset();   // done: release the statement and its locks now
            subqueries_.clear();
            return false;
        }
        const QString message = oracleMessage(QString::fromUtf8(sqlite3_errmsg(state_->db)),
                                              sqlite3_extended_errcode(state_->db), sqlite3_sql(stmt_.get()),
                                              sensitive_);
        stmt_.reset();
        subqueries_.clear();
        throw DbError(message);
    }

    // A number of a date column is a day count, a number of a number column a float but for a
    // whole number no double holds (beyond 2^53), kept exact. The column's value is read once:
    // each sqlite3_column_* call is one more trip through the lock.
    void keep(RowStore& rows, int i) const
    {
        sqlite3_value* v = sqlite3_column_value(stmt_.get(), i);
        const FieldType type = fields_[size_t(i)].type;
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return;
        case SQLITE_INTEGER: {
            const qint64 n = sqlite3_value_int64(v);
            if (type == FieldType::DateTime)
                rows.setDayCount(i, double(n));
            else if (type == FieldType::Float)
                rows.setWholeNumber(i, n);
            else
                rows.setInteger(i, n);
            return;
        }
        case SQLITE_FLOAT:
            if (type == FieldType::DateTime)
                rows.setDayCount(i, sqlite3_value_double(v));
            else
                rows.setFloat(i, sqlite3_value_double(v));
            return;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            rows.setText(i, text, sqlite3_value_bytes(v));
            return;
        }
        default: {
            const void* blob = sqlite3_value_blob(v);
            rows.setBlob(i, blob, sqlite3_value_bytes(v));
            return;
        }
        }
    }

    std::shared_ptr<ConnectionState> state_;
    StatementPtr stmt_;
    SubqueryCache subqueries_;
    std::vector<FieldDef> fields_;
    bool pending_ = false;   // the first row was read to learn the types
    bool sensitive_ = false;
};

class SqliteConnection : public Connection {
public:
    explicit SqliteConnection(const QStringList& params) : state_(std::make_shared<ConnectionState>())
    {
        const QString folder = paramValue(params, QStringLiteral("SERVER NAME")).trimmed();
        if (folder.isEmpty() || !QDir(folder).exists())
            throw DbError(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));
        // URI file names let a schema file be attached without ever being created.
        if (sqlite3_open_v2(":memory:", &state_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                            nullptr)
            != SQLITE_OK)
            throw DbError(QStringLiteral("ORA-04030: out of process memory"));
        sqlite3* db = state_->db;
        ServerSession& session = state_->session;
        session.handle = db;
        sqlite3_extended_result_codes(db, 1);
        // A double-quoted name is always a name: a misspelt column fails instead of becoming text.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_timeout(db, 5000);
        execPlain(db, "PRAGMA foreign_keys = ON");
        execPlain(db, "PRAGMA case_sensitive_like = ON");

        const ServerModel& model = ServerModel::instance();
        for (int i = 0; i < model.schemas().size(); ++i)
            attachSchema(db, folder, model.schemas().at(i), i + 1);
        execPlain(db, "CREATE TABLE main.DUAL (DUMMY VARCHAR2(1))");
        execPlain(db, "INSERT INTO main.DUAL VALUES ('X')");
        registerOracleFunctions(db, &session);
        registerStoredRoutines(db, &session, model);

        userName_ = paramValue(params, QStringLiteral("USER NAME")).trimmed();
        session.user = userName_.toUpper();
        const QString password = paramValue(params, QStringLiteral("PASSWORD"));
        if (model.login) {
            try {
                model.login(session, userName_, password);
            } catch (const DbError& e) {
                throw DbError(withoutSecrets(e.message(), {password}));
            }
        }
        if (model.connected)
            model.connected(session);
        sqlite3_set_authorizer(db, authorize, &session);
    }

    std::unique_ptr<Cursor> open(const QString& sql, const std::vector<BindValue>& binds) override
    {
        const QByteArray utf8 = sql.toUtf8();
        const RewrittenSql rw = rewrite(utf8, binds);
        if (rw.kind != RewrittenSql::Kind::Statement) {
            run(rw, binds);
            return std::make_unique<SqliteCursor>();
        }
        StatementPtr stmt = prepareStatement(state_->db, rw.statements.front(), rw.sensitive);
        bind(stmt.get(), binds);
        if (sqlite3_column_count(stmt.get()) == 0) {
            runStatement(state_->db, stmt.get(), rw.statements.front(), rw.sensitive);
            return std::make_unique<SqliteCursor>();
        }
        return std::make_unique<SqliteCursor>(state_, std::move(stmt), rw);
    }

    void execute(const QString& sql, const std::vector<BindValue>& binds) override
    {
        const QByteArray utf8 = sql.toUtf8();
        run(rewrite(utf8, binds), binds);
    }

    QString userName() const override { return userName_; }

private:
    RewrittenSql rewrite(const QByteArray& utf8, const std::vector<BindValue>& binds) const
    {
        BindTypes types;
        for (const BindValue& b : binds)
            types[b.name.toLower().toStdString()] = b.type;
        const DeclaredType declared = [db = state_->db](const RewrittenSql::Origin& column) {
            return declaredType(db, column);
        };
        const TableDeclaration table = [db = state_->db](const std::string& schema, const std::string& name) {
            return declaredTable(db, schema, name);
        };
        return rewriteOracle(std::string_view(utf8.constData(), size_t(utf8.size())), ServerModel::instance(),
                             types, declared, table);
    }

    void run(const RewrittenSql& rw, const std::vector<BindValue>& binds)
    {
        sqlite3* db = state_->db;
        switch (rw.kind) {
        case RewrittenSql::Kind::Statement:
            runOne(rw.statements.front(), binds, rw.sensitive);
            return;
        case RewrittenSql::Kind::Block:
            // All or nothing, as a PL/SQL block whose error reaches the caller.
            execPlain(db, "SAVEPOINT ora_block");
            try {
                for (const std::string& step : rw.statements)
                    runOne(step, binds, rw.sensitive);
            } catch (...) {
                sqlite3_exec(db, "ROLLBACK TO ora_block; RELEASE ora_block", nullptr, nullptr, nullptr);
                throw;
            }
            execPlain(db, "RELEASE ora_block");
            return;
        case RewrittenSql::Kind::SetRole:
            setRoles(rw.roles);
            return;
        case RewrittenSql::Kind::Transaction:
            // Each statement commits by itself unless a transaction was opened.
            if (!sqlite3_get_autocommit(db))
                runOne(rw.statements.front(), binds, false);
            return;
        }
    }

    void runOne(const std::string& sql, const std::vector<BindValue>& binds, bool sensitive)
    {
        StatementPtr stmt = prepareStatement(state_->db, sql, sensitive);
        bind(stmt.get(), binds);
        runStatement(state_->db, stmt.get(), sql, sensitive);
    }

    // Oracle's SET ROLE replaces the enabled roles; a refused role leaves them as they were.
    void setRoles(const std::vector<RewrittenSql::Role>& roles)
    {
        ServerSession& session = state_->session;
        const ServerModel& model = ServerModel::instance();
        const std::set<QString> before = session.roles;
        session.roles.clear();
        try {
            for (const RewrittenSql::Role& role : roles) {
                if (model.setRole)
                    model.setRole(session, role.name, role.password);
                session.roles.insert(role.name.toUpper());
            }
        } catch (const DbError& e) {
            session.roles = before;
            QStringList secrets;
            for (const RewrittenSql::Role& role : roles)
                secrets << role.password;
            throw DbError(withoutSecrets(e.message(), secrets));
        }
    }

    // Every place of a name gets the name's one value, matched without regard to case.
    void bind(sqlite3_stmt* stmt, const std::vector<BindValue>& binds) const
    {
        const int count = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= count; ++i) {
            const char* raw = sqlite3_bind_parameter_name(stmt, i);
            if (!raw)
                throw DbError(QStringLiteral("ORA-01008: not all variables bound"));
            const QString name = QString::fromUtf8(raw + 1);
            const BindValue* found = nullptr;
            for (const BindValue& b : binds)
                if (b.name.compare(name, Qt::CaseInsensitive) == 0)
                    found = &b;
            if (!found)
                throw DbError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name));
            bindOne(stmt, i, *found);
        }
    }

    void bindOne(sqlite3_stmt* stmt, int index, const BindValue& b) const
    {
        const QVariant& v = b.value;
        if (v.isNull()) {
            sqlite3_bind_null(stmt, index);
            return;
        }
        switch (b.type) {
        case ParamType::String:
            bindVariant(stmt, index, v.toString());
            return;
        case ParamType::Float: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok)
                throw DbError(QStringLiteral("ORA-01722: invalid number"));
            sqlite3_bind_double(stmt, index, d);
            return;
        }
        case ParamType::Date:
            if (v.typeId() == QMetaType::QString) {
                QString error;
                const QDateTime dt = parseDate(v.toString(), state_->session.dateFormat, &error);
                if (!dt.isValid())
                    throw DbError(error);
                sqlite3_bind_double(stmt, index, toDayCount(dt));
                return;
            }
            bindVariant(stmt, index, v);
            return;
        case ParamType::Unknown:
            bindVariant(stmt, index, v);
            return;
        }
    }

    static QString withoutSecrets(QString message, const QStringList& secrets)
    {
        for (const QString& secret : secrets)
            if (!secret.isEmpty())
                message.replace(secret, QStringLiteral("********"));
        return message;
    }

    std::shared_ptr<ConnectionState> state_;
    QString userName_;
};

class SqliteDriver : public Driver {
public:
    std::unique_ptr<Connection> connect(const QStringList& params) override
    {
        return std::make_unique<SqliteConnection>(params);
    }
};

} // namespace

void registerDriver()
{
    // Every date value of a result becomes a local QDateTime.
    keepLocalTimeZoneLoaded();
    const DriverFactory factory = [] { return std::unique_ptr<Driver>(new SqliteDriver); };
    Session::defaultSession().registerDriver(QStringLiteral("ORACLE"), factory);
    Session::defaultSession().registerDriver(QStringLiteral("SQLITE"), factory);
}

} // namespace db::sqlite
