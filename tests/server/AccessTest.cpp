#include "ServerTestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "server/Accounts.h"
#include <gtest/gtest.h>

using server_test::demoSettings;
using server_test::ServerTestDatabase;

namespace {

// The error text of `action`, or an empty text when it succeeds.
template <typename F>
QString errorOf(F&& action)
{
    try {
        action();
    } catch (const db::DbError& e) {
        return e.message().isEmpty() ? QStringLiteral("(empty message)") : e.message();
    }
    return {};
}

class Access : public ::testing::Test {
protected:
    ServerTestDatabase t;
};

TEST_F(Access, LogInChecksTheStoredHash)
{
    const auto& s = demoSettings();
    t.insert(QStringLiteral("UPDATE zepra.usuario SET ativo = 0 WHERE nome_usuario = ?1"), {s.restrictedUserName.toUpper()});
    const QString wrong = s.password + QStringLiteral("x");
    struct Case {
        QString user;
        QString password;
        const char* error;   // nullptr: accepted
    } cases[] = {
        {s.userName, s.password, nullptr},
        {s.userName.toLower(), s.password, nullptr},   // user names are not case-sensitive
        {s.userName, wrong, "ORA-01017"},
        {s.userName, s.password.toUpper() == s.password ? s.password.toLower() : s.password.toUpper(), "ORA-01017"},
        {QStringLiteral("NINGUEM"), s.password, "ORA-01017"},
        {s.userName, QString(), "ORA-01005"},
        {s.restrictedUserName, s.restrictedPassword, "ORA-01017"},   // inactive
    };
    for (const auto& c : cases) {
        auto d = t.connect(c.user, c.password);
        const QString error = errorOf([&] { d->open(); });
        if (!c.error) {
            EXPECT_TRUE(error.isEmpty()) << c.user.toStdString() << ": " << error.toStdString();
            EXPECT_TRUE(d->connected());
            continue;
        }
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << c.user.toStdString() << ": " << error.toStdString();
        EXPECT_FALSE(d->connected());
        for (const QString& secret : {s.password, wrong, s.restrictedPassword})
            EXPECT_FALSE(error.contains(secret)) << error.toStdString();
    }
}

TEST_F(Access, SetRoleChecksTheRolePasswordAndTheGrant)
{
    const auto& s = demoSettings();
    server::addUser(t.direct(), QStringLiteral("SEM_PAPEL"), QStringLiteral("Sem papel"), s.password, {1}, {},
                    ServerTestDatabase::hashIterations);
    const QString wrong = s.rolePassword.left(s.rolePassword.size() - 1);
    struct Case {
        QString user;
        QString role;
        QString password;
        const char* error;
    } cases[] = {
        {s.userName, QStringLiteral("ZEPRA_USER"), s.rolePassword, nullptr},
        {s.userName, QStringLiteral("zepra_user"), s.rolePassword, nullptr},
        {s.userName, QStringLiteral("ZEPRA_USER"), wrong, "ORA-01979"},
        {s.userName, QStringLiteral("ZEPRA_USER"), s.rolePassword + s.rolePassword, "ORA-01979"},
        {QStringLiteral("SEM_PAPEL"), QStringLiteral("ZEPRA_USER"), s.rolePassword, "ORA-01924"},
        {s.userName, QStringLiteral("OUTRO_PAPEL"), s.rolePassword, "ORA-01924"},
    };
    for (const auto& c : cases) {
        auto d = t.connect(c.user, s.password);
        db::Query q(d->databaseName());
        q.setText(QStringLiteral("SET ROLE ") + c.role + QStringLiteral(" IDENTIFIED BY ") + c.password);
        const QString error = errorOf([&] { q.execute(); });
        if (!c.error) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            continue;
        }
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
        for (const QString& secret : {s.rolePassword, wrong, s.password})
            EXPECT_FALSE(error.contains(secret)) << error.toStdString();
    }
}

} // namespace

namespace {

// What a session may do before and after its role: the suite's tables only with ZEPRA_USER
// enabled, the session rows and the log-in set-up always. Oracle SQL Language Reference, SET
// ROLE: "All roles not specified are disabled for the current session" — the privileges the
// role grants go with it, and a statement needing them fails with ORA-01031.
TEST_F(Access, TheSuitesTablesNeedTheRoleTheSessionRowsAndTheLogInSetUpDoNot)
{
    const auto& s = demoSettings();
    const QString wrong = s.rolePassword.left(s.rolePassword.size() - 1);
    struct Statement {
        const char* sql;
        bool needsRole;
    } statements[] = {
        {"select count(*) from zepra_pcp.pre_etiqueta", true},
        {"select razao_social from zepra_fis.empresa e where e.codigo_empresa = 1", true},
        {"select 1 from dual where exists (select 1 from zepra_ven.produto)", true},   // in a subquery
        {"insert into zepra_fis.empresa (codigo_empresa, razao_social) values (91, 'Nova')", true},
        {"update zepra_fis.empresa set razao_social = 'X' where codigo_empresa = 91", true},
        {"delete from zepra_fis.empresa where codigo_empresa = 91", true},
        {"insert into zepra.zepra_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '1', 1)", false},
        {"select c_value from zepra.zepra_session where name like '*BDE*%'", false},
        {"delete from zepra.zepra_session where name like '*BDE*%'", false},
        {"BEGIN ZEPRA.SET_NLS_PARAMETERS; END;", false},
        {"BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(1); END;", false},
        {"select ZEPRA.PKG_ZEPRA.Get_Empresa, sysdate, user from dual", false},
    };
    struct Session {
        const char* name;
        QStringList setUp;   // run before the statements; a refused one is part of the case
        bool hasRole;
    } sessions[] = {
        {"no SET ROLE", {}, false},
        {"wrong role password", {QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + wrong}, false},
        {"role, then SET ROLE NONE",
         {QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + s.rolePassword, QStringLiteral("SET ROLE NONE")},
         false},
        {"role enabled", {QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + s.rolePassword}, true},
    };
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.name);
        auto d = t.connect(s.userName, s.password);
        db::Query q(d->databaseName());
        for (const QString& sql : session.setUp) {
            q.setText(sql);
            errorOf([&] { q.execute(); });
        }
        for (const Statement& st : statements) {
            SCOPED_TRACE(st.sql);
            q.setText(QString::fromLatin1(st.sql));
            const QString error = errorOf([&] {
                if (QString::fromLatin1(st.sql).startsWith(QLatin1String("select")))
                    q.open();
                else
                    q.execute();
            });
            q.close();
            if (st.needsRole && !session.hasRole)
                EXPECT_EQ(error, QStringLiteral("ORA-01031: insufficient privileges"));
            else
                EXPECT_EQ(error, QString());
        }
    }
}

} // namespace
