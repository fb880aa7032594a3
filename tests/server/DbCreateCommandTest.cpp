#include "ServerTestDatabase.h"
#include "server/DatabaseFolder.h"
#include "server/DbCreateCommand.h"
#include "server/DirectDatabase.h"
#include "server/Schema.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/TestPaths.h"

using server_test::demoSettings;

namespace {

TEST(DbCreateCommand, ReadsItsArguments)
{
    struct Case {
        QStringList args;
        bool ok;
        qint64 scale;
        bool force;
        QString folder = QStringLiteral("db");
    } cases[] = {
        {{"db"}, true, 5000, false},
        {{"db", "--scale", "1000000", "--force"}, true, 1000000, true},
        {{"--force", "--scale", "0", "db"}, true, 0, true},
        {{"db", "--settings", "x.ini", "--seed", "9", "--last-day", "2024-03-15"}, true, 5000, false},
        {{}, true, 5000, false, QString()},   // the user's data folder
        {{"--scale", "7"}, true, 7, false, QString()},
        {{"db", "--scale"}, false, 0, false},
        {{"db", "--scale", "mil"}, false, 0, false},
        {{"db", "--scale", "-5"}, false, 0, false},
        {{"db", "--last-day", "15/03/2024"}, false, 0, false},
        {{"db", "--settings"}, false, 0, false},
        {{"db", "other"}, false, 0, false},
        {{"db", "--verbose"}, false, 0, false},
        {{"db", "-v"}, false, 0, false},
    };
    for (const auto& c : cases) {
        server::DbCreateArgs a;
        const QString error = server::parseDbCreateArgs(c.args, a);
        EXPECT_EQ(error.isEmpty(), c.ok) << c.args.join(' ').toStdString() << ": " << error.toStdString();
        if (c.ok) {
            EXPECT_EQ(a.folder, c.folder);
            EXPECT_EQ(a.scale, c.scale);
            EXPECT_EQ(a.force, c.force);
        }
    }
    server::DbCreateArgs a;
    server::parseDbCreateArgs({"db", "--settings", "x.ini", "--seed", "9", "--last-day", "2024-03-15"}, a);
    EXPECT_EQ(a.settingsFile, QStringLiteral("x.ini"));
    EXPECT_EQ(a.seed, 9u);
    EXPECT_EQ(a.lastDay, QDate(2024, 3, 15));
}

// What --help lists is what the parser takes (the manual page is written from the help).
TEST(DbCreateCommand, TheHelpListsOnlyOptionsItTakes)
{
    // A hyphen after a letter, accented ones included ("pré-etiquetas"), is inside a word.
    static const QRegularExpression option(QStringLiteral("(?<![\\w\\x{80}-\\x{10FFFF}-])--?[a-z][a-z-]*"));
    int options = 0;
    for (const auto& m : option.globalMatch(server::dbCreateHelp())) {
        ++options;
        server::DbCreateArgs a;
        const QString error = server::parseDbCreateArgs({QStringLiteral("db"), m.captured(), QStringLiteral("7")}, a);
        EXPECT_FALSE(error.startsWith(QStringLiteral("unknown option"))) << m.captured().toStdString();
    }
    EXPECT_GE(options, 8);
}

class DbCreateRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Credentials come only from the files these tests name.
        for (const char* name : {"ZEPRA_USER_NAME", "ZEPRA_PASSWORD", "ZEPRA_ROLE_PASSWORD",
                                 "ZEPRA_RESTRICTED_USER_NAME", "ZEPRA_RESTRICTED_PASSWORD"})
            qunsetenv(name);
        folder = QDir(dir.path()).filePath(QStringLiteral("plant"));
    }

    int run(const QStringList& args)
    {
        out.clear();
        err.clear();
        QTextStream o(&out), e(&err);
        return server::runDbCreate(args, o, e);
    }

    void expectNoSecret() const
    {
        const auto& s = demoSettings();
        for (const QString& secret : {s.password, s.rolePassword, s.restrictedPassword}) {
            EXPECT_FALSE(out.contains(secret));
            EXPECT_FALSE(err.contains(secret));
        }
    }

    qint64 labels() const
    {
        server::DirectDatabase db(folder, server::suiteSchemas());
        return db.scalar(QStringLiteral("SELECT count(*) FROM zepra_pcp.pre_etiqueta")).toLongLong();
    }

    QTemporaryDir dir;
    QString folder;
    QString out, err;
    const QString settings = testsupport::sourceFile(QStringLiteral("config/demo.ini"));
};

TEST_F(DbCreateRun, CreatesThenRefusesThenReplacesWithForce)
{
    ASSERT_EQ(run({folder, "--scale", "300", "--settings", settings, "--last-day", "2024-03-15"}), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("pre-labels 300"))) << out.toStdString();
    expectNoSecret();
    EXPECT_EQ(labels(), 300);

    QFile keep(QDir(folder).filePath(QStringLiteral("notas.txt")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("do usuário");
    keep.close();

    EXPECT_EQ(run({folder, "--scale", "100", "--settings", settings}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("--force"))) << err.toStdString();
    EXPECT_EQ(labels(), 300);

    ASSERT_EQ(run({folder, "--scale", "100", "--settings", settings, "--force"}), 0) << err.toStdString();
    EXPECT_EQ(labels(), 100);
    EXPECT_TRUE(QFile::exists(keep.fileName()));
    expectNoSecret();
}

TEST_F(DbCreateRun, MissingCredentialsAreNamedNotShown)
{
    const QString partial = QDir(dir.path()).filePath(QStringLiteral("partial.ini"));
    QFile f(partial);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[database]\nuser = ALGUEM\npassword = segredo-parcial\n");
    f.close();
    EXPECT_EQ(run({folder, "--settings", partial}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("role_password"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("segredo-parcial")));
    EXPECT_FALSE(QDir(folder).exists());

    EXPECT_EQ(run({folder, "--settings", QDir(dir.path()).filePath(QStringLiteral("nenhum.ini"))}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("nenhum.ini"))) << err.toStdString();
}

TEST_F(DbCreateRun, HelpAndVersionMakeNothing)
{
    EXPECT_EQ(run({folder, "--help", "--settings", settings}), 0);
    EXPECT_EQ(out, server::dbCreateHelp());
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("suite-db-create "))) << out.toStdString();
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(run({folder, "--sem-isso"}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("--help"))) << err.toStdString();
}

TEST_F(DbCreateRun, WithoutAFolderTheDatabaseGoesToTheUsersDataFolder)
{
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath(QStringLiteral("dados")).toUtf8());
    const int code = run({"--scale", "20", "--settings", settings});
    if (before.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", before);
    ASSERT_EQ(code, 0) << err.toStdString();
    const QString expected = QDir(dir.path()).filePath(QStringLiteral("dados/zepra/demo-db"));
    EXPECT_TRUE(out.contains(expected)) << out.toStdString();
    EXPECT_TRUE(server::hasSchemaFiles(expected));
}

TEST_F(DbCreateRun, RefusesAFileAsFolder)
{
    QFile f(folder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(run({folder, "--settings", settings}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("not a folder"))) << err.toStdString();
}

} // namespace
