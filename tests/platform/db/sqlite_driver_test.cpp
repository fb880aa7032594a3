// The embedded driver's connection: log-in, binds, errors in Oracle's words, PL/SQL blocks,
// SET ROLE and what never appears in an error (a password).
#include "SqliteTestSupport.h"
#include "platform/db/CivilTime.h"
#include <QDir>
#include <cstdlib>

using namespace sqlite_test;

namespace {

const QString kRolePassword = QStringLiteral("R0LEPASSW0RDX9");
const QString kUserPassword = QStringLiteral("UserSecret77");

class DriverConnectionTest : public DriverTest {
protected:
    void prepareModel(ServerModel& model) override
    {
        model.login = [](ServerSession&, const QString& user, const QString& password) {
            if (user.compare(QStringLiteral("tester"), Qt::CaseInsensitive) != 0 && password != kUserPassword)
                throw db::DbError(QStringLiteral("ORA-01017: invalid username/password; logon denied (%1)").arg(password));
        };
        model.setRole = [](ServerSession&, const QString& role, const QString& password) {
            if (role != QLatin1String("ZEPRA_USER"))
                throw db::DbError(QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(role));
            if (password != kRolePassword)
                throw db::DbError(QStringLiteral("ORA-01979: missing or invalid password for role '%1' (given %2)")
                                      .arg(role, password));
        };
        model.addProcedure(QStringLiteral("TESTE.GRAVA"), 1, [](ServerSession& s, const std::vector<QVariant>& args) {
            s.exec("INSERT INTO zepra.registro (texto) VALUES (?1)", {args.at(0)});
            return QVariant();
        });
        model.connected = [](ServerSession& s) { s.exec("CREATE TEMP TABLE sessao_pronta (x)"); };
    }

    void SetUp() override
    {
        DriverTest::SetUp();
        exec(QStringLiteral("create table zepra.registro (texto varchar2(20))"));
    }

    qlonglong count() { return scalar(QStringLiteral("select count(*) from zepra.registro")).toLongLong(); }
};

} // namespace

TEST_F(DriverConnectionTest, LogInAttachesTheSchemasAndRunsTheServerRules)
{
    for (const char* schema : {"zepra", "zepra_fis", "zepra_pcp", "zepra_ven", "zepra_pec"})
        EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QString::fromLatin1(schema) + QStringLiteral(".db"))));
    EXPECT_EQ(conn().userName(), QStringLiteral("tester"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sessao_pronta")).toLongLong(), 0);

    // A second connection sees what the first wrote in the schema files.
    exec(QStringLiteral("insert into zepra.registro values ('visto')"));
    extraHandle = open(params(QStringLiteral("outro"), kUserPassword));
    EXPECT_EQ(db::Session::defaultSession().connection(extraHandle).open(
                  QStringLiteral("select texto from zepra.registro"), {})->fields().size(), 1u);
    EXPECT_EQ(scalar(QStringLiteral("select user from dual")).toString(), QStringLiteral("TESTER"));

    // The first line of a name wins, names without regard to case, line ends dropped.
    const int second = open({QStringLiteral("server name=") + dir.path() + QStringLiteral("\r\n"),
                             QStringLiteral("User Name=primeiro\r\n"), QStringLiteral("USER NAME=segundo"),
                             QStringLiteral("PASSWORD=") + kUserPassword + QStringLiteral("\r\n"),
                             QStringLiteral("PASSWORD=other")});
    EXPECT_EQ(db::Session::defaultSession().connection(second).userName(), QStringLiteral("primeiro"));
    db::Session::defaultSession().closeConnection(second);

    const QString refused = errorOf([&] { open(params(QStringLiteral("outro"), QStringLiteral("wrong-pass"))); });
    EXPECT_TRUE(refused.startsWith(QLatin1String("ORA-01017"))) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QLatin1String("wrong-pass")));

    EXPECT_TRUE(errorOf([&] { open({QStringLiteral("SERVER NAME=") + dir.path() + QStringLiteral("/missing")}); })
                    .startsWith(QLatin1String("ORA-12154")));
}

TEST_F(DriverConnectionTest, BindsMatchNamesWithoutRegardToCase)
{
    // One value for every place of a name; :1 is a name; an empty text is null.
    exec(QStringLiteral("insert into zepra.registro values (:Texto)"), {text(QStringLiteral("texto"), QStringLiteral("a"))});
    exec(QStringLiteral("insert into zepra.registro values (:1)"), {text(QStringLiteral("1"), QString())});
    exec(QStringLiteral("insert into zepra.registro values (:1)"), {text(QStringLiteral("1"), QStringLiteral(""))});
    EXPECT_EQ(show(rows(QStringLiteral("select count(*), count(texto) from zepra.registro"))), QStringLiteral("3|1"));
    EXPECT_EQ(show(rows(QStringLiteral("select texto from zepra.registro where texto = :T or :t is null and texto = 'x'"),
                        {text(QStringLiteral("t"), QStringLiteral("a"))})),
              QStringLiteral("a"));
    EXPECT_EQ(show(rows(QStringLiteral("select :n + 1, :D from dual"),
                        {number(QStringLiteral("n"), 1.5),
                         date(QStringLiteral("d"), db::civilDateTime(QDate(2024, 2, 5), QTime(13, 30, 0, 600)))})),
              QStringLiteral("2.5|2024-02-05 13:30:01"));

    const QString missing = errorOf([&] {
        rows(QStringLiteral("select :presente, :Ausente from dual"), {text(QStringLiteral("presente"), QStringLiteral("x"))});
    });
    EXPECT_EQ(missing, QStringLiteral("ORA-01008: not all variables bound (:ausente)"));
}

TEST_F(DriverConnectionTest, ErrorsReadAsTheServersAndNameNoSecret)
{
    const struct {
        const char* sql;
        const char* start;
    } cases[] = {
        {"select * from zepra.nao_existe", "ORA-00942: table or view does not exist (zepra.nao_existe)"},
        {"select coluna_errada from zepra.registro", "ORA-00904: \"coluna_errada\": invalid identifier"},
        // Oracle: a condition is missing after WHERE; a statement goes to the server without ';'.
        {"select texto from zepra.registro where", "ORA-00936: missing expression"},
        {"selec 1 from dual", "ORA-00900: invalid SQL statement"},
        {"select 1 from dual; select 2 from dual", "ORA-00911: invalid character"},
        {"select to_date('x', 'DD/MM/YYYY') from dual", "ORA-01858"},
        {"select zepra.pkg_zepra.get_empresa(1) from dual",
         "ORA-06553: PLS-306: wrong number or types of arguments in call to 'GET_EMPRESA'"},
        {"BEGIN TESTE.FALHA; END;", "ORA-20001: falha pedida"},
    };
    for (const auto& c : cases) {
        const QString error = errorOf([&] { rows(QString::fromUtf8(c.sql)); });
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.start))) << c.sql << " -> " << error.toStdString();
    }

    // SET ROLE: the right password enables the role; a wrong one is refused without showing it,
    // even when the server's own message would carry it, and leaves the roles as they were.
    exec(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + kRolePassword);
    EXPECT_EQ(scalar(QStringLiteral("select TESTE.PAPEIS from dual")).toString(), QStringLiteral("ZEPRA_USER"));
    const QString wrong = QStringLiteral("Wr0ngR0lePassword");
    const QString refused = errorOf([&] { exec(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + wrong); });
    EXPECT_TRUE(refused.startsWith(QLatin1String("ORA-01979: missing or invalid password for role 'ZEPRA_USER'")))
        << refused.toStdString();
    EXPECT_FALSE(refused.contains(wrong));
    EXPECT_EQ(scalar(QStringLiteral("select TESTE.PAPEIS from dual")).toString(), QStringLiteral("ZEPRA_USER"));
    EXPECT_TRUE(errorOf([&] { exec(QStringLiteral("SET ROLE OUTRO IDENTIFIED BY ") + kRolePassword); })
                    .startsWith(QLatin1String("ORA-01924")));
    const QString malformed =
        errorOf([&] { exec(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED ") + kRolePassword); });
    EXPECT_FALSE(malformed.isEmpty());
    EXPECT_FALSE(malformed.contains(kRolePassword));
    const QString elsewhere = errorOf([&] { exec(QStringLiteral("ALTER USER x IDENTIFIED BY ") + kRolePassword); });
    EXPECT_FALSE(elsewhere.isEmpty());
    EXPECT_FALSE(elsewhere.contains(kRolePassword));
}

TEST_F(DriverConnectionTest, BlocksAreAllOrNothing)
{
    exec(QStringLiteral("BEGIN TESTE.GRAVA(:v); INSERT INTO zepra.registro VALUES ('dml'); END;"),
         {text(QStringLiteral("v"), QStringLiteral("proc"))});
    EXPECT_EQ(count(), 2);
    const QString error = errorOf([&] {
        exec(QStringLiteral("BEGIN\n  TESTE.GRAVA('a');\n  DELETE zepra.registro;\n  TESTE.FALHA;\nEND;"));
    });
    EXPECT_EQ(error, QStringLiteral("ORA-20001: falha pedida"));
    EXPECT_EQ(count(), 2);

    // Package state set by a block is read back by a query, and COMMIT outside a transaction is harmless.
    exec(QStringLiteral("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:empresa); END;"), {number(QStringLiteral("empresa"), 7)});
    EXPECT_EQ(scalar(QStringLiteral("select ZEPRA.PKG_ZEPRA.Get_Empresa EMPRESA from dual")).toDouble(), 7.0);
    exec(QStringLiteral("commit"));
}

TEST_F(DriverConnectionTest, ClearingTheModelDropsAServerClock)
{
    // A skewed server clock set by one test must not outlive the model it was set on.
    ServerModel& model = ServerModel::instance();
    model.clock = [] { return db::civilDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)); };
    EXPECT_EQ(show(scalar(QStringLiteral("select sysdate from dual"))), QStringLiteral("2001-02-03 04:05:06"));
    model.clear();
    const QDateTime server = scalar(QStringLiteral("select sysdate from dual")).toDateTime();
    ASSERT_TRUE(server.isValid());
    EXPECT_LE(std::abs(server.secsTo(db::civilNow())), 60);
}

TEST_F(DriverConnectionTest, CursorReadsRowByRowAndOutlivesItsConnection)
{
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("insert into zepra.registro values (:t)"), {text(QStringLiteral("t"), QString::number(i))});
    auto cursor = conn().open(QStringLiteral("select texto from zepra.registro order by texto"), {});
    Row row;
    ASSERT_TRUE(fetchRow(*cursor, row));
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("0"));
    // Rows not yet read still come after a write through the same connection.
    exec(QStringLiteral("insert into zepra.registro values ('9')"));
    db::Session::defaultSession().closeConnection(handle);
    handle = 0;
    int more = 0;
    while (fetchRow(*cursor, row))
        ++more;
    EXPECT_GE(more, 2);
}
