#include "OdbcDriver.h"
#include "../DbError.h"
#include "../Session.h"
#include "OdbcCursor.h"
#include <QRegularExpression>

namespace db::odbc {

namespace {

// name=value lines: the first line with the name, without regard to case.
QString paramValue(const QStringList& params, const QString& name)
{
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// A value of a connection string, in braces when it holds what would end or open one.
QString attributeValue(const QString& value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) && !value.contains(QLatin1Char('}'))
        && value == value.trimmed())
        return value;
    QString escaped = value;
    escaped.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

// The value of a connection string's attribute (UID, DSN...), empty when absent.
QString attribute(const QString& connection, const QString& name)
{
    const QRegularExpression re(QStringLiteral(R"((?:^|;)\s*%1\s*=\s*(\{[^}]*\}|[^;]*))").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    QString value = re.match(connection).captured(1).trimmed();
    if (value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}')))
        value = value.mid(1, value.size() - 2);
    return value;
}

using Environment = std::shared_ptr<Handle>;

Environment makeEnvironment()
{
    auto env = std::make_shared<Handle>(allocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE));
    SQLSetEnvAttr(env->get(), SQL_ATTR_ODBC_VERSION, SQLPOINTER(SQL_OV_ODBC3), 0);
    return env;
}

class OdbcConnection : public Connection {
public:
    OdbcConnection(const Environment& env, const QStringList& params) : state_(std::make_shared<ConnectionState>())
    {
        state_->environment = env;
        state_->secrets.add(paramValue(params, QStringLiteral("PASSWORD")));
        const QString target = connectionString(params, true);
        state_->secrets.add(attribute(target, QStringLiteral("PWD")));
        if (attribute(target, QStringLiteral("DSN")).isEmpty() && attribute(target, QStringLiteral("DRIVER")).isEmpty())
            throw DbError(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));
        userName_ = paramValue(params, QStringLiteral("USER NAME"));
        if (userName_.isEmpty())
            userName_ = attribute(target, QStringLiteral("UID"));

        state_->connection = allocHandle(SQL_HANDLE_DBC, env->get());
        SQLHDBC dbc = state_->connection.get();
        SQLWCHAR out[1024];
        SQLSMALLINT outLength = 0;
        const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, wide(target), SQL_NTS, out, SQLSMALLINT(std::size(out)),
                                               &outLength, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc)) {
            QString message = state_->secrets.scrub(diagnostics(SQL_HANDLE_DBC, dbc));
            if (message.isEmpty())
                message = QStringLiteral("Cannot connect to %1").arg(connectionString(params, false));
            throw DbError(message);
        }
    }

    std::unique_ptr<Cursor> open(const QString& sql, const std::vector<BindValue>& binds) override
    {
        ParamBuffers params;
        Handle stmt = run(sql, binds, params);
        SQLSMALLINT columns = 0;
        SQLNumResultCols(stmt.get(), &columns);
        if (columns == 0)
            return std::make_unique<OdbcCursor>();
        return std::make_unique<OdbcCursor>(state_, std::move(stmt), std::move(params));
    }

    void execute(const QString& sql, const std::vector<BindValue>& binds) override
    {
        ParamBuffers params;
        run(sql, binds, params);
    }

    QString userName() const override { return userName_; }

private:
    // Sends the statement as written but for its parameter places.
    Handle run(const QString& sql, const std::vector<BindValue>& binds, ParamBuffers& params)
    {
        const PositionalSql positional = toPositional(sql, binds);
        Handle stmt = allocHandle(SQL_HANDLE_STMT, state_->connection.get());
        params.bind(stmt.get(), positional);
        const SQLRETURN rc = SQLExecDirectW(stmt.get(), wide(positional.text), SQL_NTS);
        // A role's password may be in the statement; the server may quote it back.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
            check(rc, SQL_HANDLE_STMT, stmt.get(), state_->secrets, "SQLExecDirect");
        return stmt;
    }

    std::shared_ptr<ConnectionState> state_;
    QString userName_;
};

class OdbcDriver : public Driver {
public:
    std::unique_ptr<Connection> connect(const QStringList& params) override
    {
        if (!environment_)
            environment_ = makeEnvironment();
        return std::make_unique<OdbcConnection>(environment_, params);
    }

private:
    Environment environment_;
};

} // namespace

QString connectionString(const QStringList& params, bool withPassword)
{
    const QString server = paramValue(params, QStringLiteral("SERVER NAME"));
    QString s = server.contains(QLatin1Char('=')) ? server : QStringLiteral("DSN=") + attributeValue(server);
    const QString user = paramValue(params, QStringLiteral("USER NAME"));
    if (!user.isEmpty() && attribute(s, QStringLiteral("UID")).isEmpty())
        s += QStringLiteral(";UID=") + attributeValue(user);
    const QString password = paramValue(params, QStringLiteral("PASSWORD"));
    if (withPassword && !password.isEmpty() && attribute(s, QStringLiteral("PWD")).isEmpty())
        s += QStringLiteral(";PWD=") + attributeValue(password);
    if (!withPassword)
        s = Secrets().scrub(s);
    return s;
}

void registerDriver()
{
    Session::defaultSession().registerDriver(QStringLiteral("ODBC"),
                                             [] { return std::unique_ptr<Driver>(new OdbcDriver); });
}

} // namespace db::odbc
