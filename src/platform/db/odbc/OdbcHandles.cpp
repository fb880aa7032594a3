#include "OdbcHandles.h"
#include "../DbError.h"
#include <QRegularExpression>

namespace db::odbc {

void HandleDeleter::operator()(SQLHANDLE h) const
{
    if (!h)
        return;
    if (type == SQL_HANDLE_DBC)
        SQLDisconnect(h);   // fails harmlessly when not connected or when the link is gone
    SQLFreeHandle(type, h);
}

Handle allocHandle(SQLSMALLINT type, SQLHANDLE parent)
{
    SQLHANDLE h = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &h))) {
        // A statement's parent is a connection, a connection's the environment.
        const SQLSMALLINT parentType = type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV;
        QString message = parent ? diagnostics(parentType, parent) : QString();
        if (message.isEmpty())
            message = QStringLiteral("ORA-04030: out of process memory");
        throw DbError(message);
    }
    return Handle(h, HandleDeleter{type});
}

void Secrets::add(const QString& secret)
{
    if (!secret.isEmpty() && !secrets_.contains(secret))
        secrets_ << secret;
}

QString Secrets::scrub(QString message) const
{
    const QString mask = QStringLiteral("********");
    for (const QString& s : secrets_)
        message.replace(s, mask);
    // A connection string's password: PWD=word or PWD={word; with separators}.
    static const QRegularExpression pwd(QStringLiteral(R"((\bPWD\s*=\s*)(\{[^}]*\}?|[^;\s]*))"),
                                        QRegularExpression::CaseInsensitiveOption);
    message.replace(pwd, QStringLiteral("\\1") + mask);
    // SET ROLE r IDENTIFIED BY word, CREATE USER u IDENTIFIED BY "word"...
    static const QRegularExpression identified(QStringLiteral(R"((\bIDENTIFIED\s+BY\s+)("[^"]*"?|[^\s;,]+))"),
                                               QRegularExpression::CaseInsensitiveOption);
    message.replace(identified, QStringLiteral("\\1") + mask);
    return message;
}

QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    static const QRegularExpression tags(QStringLiteral(R"(^(\s*\[[^\]]*\])+\s*)"));
    QStringList texts;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[2048] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, text,
                                            SQLSMALLINT(std::size(text)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        const int size = std::min<int>(length, int(std::size(text)) - 1);
        QString line = QString::fromUtf16(reinterpret_cast<const char16_t*>(text), size).trimmed();
        line.remove(tags);
        if (!line.isEmpty() && !texts.contains(line))
            texts << line;
    }
    return texts.join(QLatin1Char('\n'));
}

QString sqlState(SQLSMALLINT type, SQLHANDLE handle)
{
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, nullptr, 0, &length)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
}

void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const Secrets& secrets, const char* what)
{
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    QString message = diagnostics(type, handle);
    if (message.isEmpty())
        message = QStringLiteral("ODBC %1 failed (return code %2)").arg(QLatin1String(what)).arg(rc);
    throw DbError(secrets.scrub(message));
}

} // namespace db::odbc
