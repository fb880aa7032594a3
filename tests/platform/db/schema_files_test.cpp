// The schema files under a connection: the engine attaches the files it finds and creates
// none; a missing file, a read-only one, one locked by another writer and one that is no
// database are Oracle's data file errors naming the file, never SQLite's words.
#include "../../support/ReadOnlyFile.h"
#include "SqliteTestSupport.h"
#include <QFileInfo>
#include <sqlite3.h>

using namespace sqlite_test;
using testsupport::ReadOnlyFile;

namespace {

// None of SQLite's own wording reaches a message.
void expectNoSqliteWords(const QString& message)
{
    for (const char* word : {"sqlite", "SQLITE", "database is locked", "readonly database", "not a database",
                             "unable to open", "disk image"})
        EXPECT_FALSE(message.contains(QLatin1String(word))) << message.toStdString();
}

class SchemaFilesTest : public DriverTest {
protected:
    void prepareModel(ServerModel& model) override
    {
        // A writer waits a moment for a lock, not the engine's five seconds.
        model.connected = [](ServerSession& s) { s.exec("PRAGMA busy_timeout = 200"); };
    }

    void SetUp() override
    {
        DriverTest::SetUp();
        exec(QStringLiteral("create table zepra.registro (texto varchar2(20))"));
        exec(QStringLiteral("insert into zepra.registro values ('antes')"));
    }

    QString path(const char* schema) const
    {
        const QString name = QString::fromLatin1(schema) + QStringLiteral(".db");
        return QFileInfo(QDir(dir.path()).filePath(name)).absoluteFilePath();
    }

    // The message of a second log-in over the same folder; empty when it succeeds.
    QString secondLogIn()
    {
        return errorOf([&] { extraHandle = open(); });
    }

    db::Connection& second() { return db::Session::defaultSession().connection(extraHandle); }

    QString secondScalar(const QString& sql)
    {
        auto cursor = second().open(sql, {});
        Row row;
        return fetchRow(*cursor, row) ? show(row.at(0)) : QString();
    }
};

} // namespace

// A log-in over a folder that lacks a schema file is refused naming the file (Oracle's
// ORA-01157 for a data file it cannot find, with ORA-01110 naming it), and the file is not made.
TEST_F(SchemaFilesTest, AMissingFileIsRefusedAndNotCreated)
{
    ASSERT_TRUE(QFile::remove(path("zepra_pcp")));
    const QString error = secondLogIn();
    EXPECT_EQ(error, QStringLiteral("ORA-01157: cannot identify/lock data file 3 - see DBWR trace file "
                                    "(ORA-01110: data file 3: '%1')")
                         .arg(path("zepra_pcp")));
    EXPECT_FALSE(QFile::exists(path("zepra_pcp")));

    // A folder in the file's place is no data file either.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("zepra_pcp.db")));
    EXPECT_TRUE(secondLogIn().startsWith(QLatin1String("ORA-01157: cannot identify/lock data file 3")));
}

// A file the user may not write is read as usual; a write to it is Oracle's refusal of a
// read-only data file (ORA-00372 with ORA-01110 naming it); the other schemas still take writes.
TEST_F(SchemaFilesTest, AReadOnlyFileReadsAndRefusesWrites)
{
    ReadOnlyFile readOnly(path("zepra"));
    if (!readOnly.applied())
        GTEST_SKIP() << "running as root on a file system without the immutable attribute: "
                        "file permissions do not bind root, so no file here is read-only";
    ASSERT_EQ(secondLogIn(), QString());
    EXPECT_EQ(secondScalar(QStringLiteral("select texto from zepra.registro")), QStringLiteral("antes"));
    const QString error =
        errorOf([&] { second().execute(QStringLiteral("insert into zepra.registro values ('x')"), {}); });
    EXPECT_EQ(error, QStringLiteral("ORA-00372: file 1 cannot be modified at this time (ORA-01110: data file 1: '%1')")
                         .arg(path("zepra")));
    expectNoSqliteWords(error);
    EXPECT_EQ(errorOf([&] { second().execute(QStringLiteral("create table zepra_fis.outra (x number)"), {}); }),
              QString());
    EXPECT_EQ(secondScalar(QStringLiteral("select count(*) from zepra.registro")), QStringLiteral("1"));
}

// Another writer holding the file (BEGIN IMMEDIATE) beyond the wait is Oracle's ORA-00054;
// reading goes on, and the write succeeds once the other lets go.
TEST_F(SchemaFilesTest, AFileLockedByAnotherWriterIsBusy)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path("zepra")).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO registro VALUES ('outro')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString error = errorOf([&] { exec(QStringLiteral("insert into zepra.registro values ('meu')")); });
    EXPECT_TRUE(error.startsWith(
        QLatin1String("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired")))
        << error.toStdString();
    expectNoSqliteWords(error);
    EXPECT_EQ(show(rows(QStringLiteral("select count(*) from zepra.registro"))), QStringLiteral("1"));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(errorOf([&] { exec(QStringLiteral("insert into zepra.registro values ('meu')")); }), QString());
}

// A file that is no database (garbage bytes) is refused at log-in as Oracle refuses a data file
// that fails its check (ORA-01122, ORA-01110 naming it, ORA-01210), and is left as it was.
TEST_F(SchemaFilesTest, AFileThatIsNoDatabaseIsRefused)
{
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char('A' + i % 23);
    {
        QFile file(path("zepra_fis"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(garbage), garbage.size());
    }
    const QString error = secondLogIn();
    EXPECT_EQ(error, QStringLiteral("ORA-01122: database file 2 failed verification check (ORA-01110: data file 2: "
                                    "'%1'; ORA-01210: data file header is media corrupt)")
                         .arg(path("zepra_fis")));
    expectNoSqliteWords(error);
    QFile file(path("zepra_fis"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

// Statement faults SQLite reports in its own words read as Oracle's.
TEST_F(SchemaFilesTest, StatementFaultsReadAsOracles)
{
    const struct {
        const char* sql;
        const char* error;
    } cases[] = {
        {"insert into zepra.registro values ('a', 'b')", "ORA-00913: too many values"},
        {"select 1 from dual where count(*) > 0", "ORA-00934: group function is not allowed here"},
        {"select 1 from dual union select 1, 2 from dual",
         "ORA-01789: query block has incorrect number of result columns"},
        {"select texto from zepra.registro order by 2",
         "ORA-01785: ORDER BY item must be the number of a SELECT-list expression"},
        {"create table zepra.registro (x number)", "ORA-00955: name is already used by an existing object"},
    };
    for (const auto& c : cases) {
        const QString error = errorOf([&] { rows(QString::fromUtf8(c.sql)); });
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << c.sql << " -> " << error.toStdString();
        expectNoSqliteWords(error);
    }
}
