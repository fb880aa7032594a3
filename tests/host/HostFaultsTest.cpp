// zepra-host over a plant database that fails it: each fault is a clear message on the host's
// error output and exit code 1, never a crash; no password appears; nothing is half-written.
#include "server/DatabaseFolder.h"
#include "server/Schema.h"
#include "support/ReadOnlyFile.h"
#include "support/SuiteDatabase.h"
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/TestPaths.h"

namespace {

struct Outcome {
    int code = -1;   // -1: crashed or never ended
    QString out;
    QString err;
};

// zepra-host with `arguments`; `prefix` runs before it in a shell (limits). Stopped once
// `until` holds for its standard output, when given.
Outcome runHost(const QStringList& arguments, const QString& prefix = {},
                const std::function<bool(const QString&)>& until = {})
{
    QProcess p;
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"), prefix + QStringLiteral(" exec \"$0\" \"$@\""),
                                                testsupport::builtFile(QStringLiteral(ZEPRA_HOST_FILE))}
                                        + arguments);
    Outcome run;
    if (!p.waitForStarted(10000))
        return run;
    QString out;
    QElapsedTimer clock;
    clock.start();
    while (p.state() != QProcess::NotRunning) {
        if (clock.elapsed() > 60000) {   // never hang the run: a host that got this far is a failure
            p.kill();
            p.waitForFinished(10000);
            run.out = out;
            run.err = QString::fromUtf8(p.readAllStandardError());
            return run;
        }
        p.waitForReadyRead(200);
        out += QString::fromUtf8(p.readAllStandardOutput());
        if (until && until(out)) {
            p.kill();
            p.waitForFinished(10000);
            run.out = out;
            run.code = 0;
            return run;
        }
    }
    run.out = out + QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

// Every file of a folder with its bytes.
std::map<QString, QByteArray> contents(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files[QDir(folder).relativeFilePath(f.fileName())] = f.readAll();
    }
    return files;
}

QString schemaFile(const QString& folder, const char* schema)
{
    return QDir(folder).filePath(QString::fromLatin1(schema) + QStringLiteral(".db"));
}

// Another program holding `path` in an exclusive transaction until it is killed: its own
// process, since closing any descriptor of the file in this one (reading it to compare) would
// drop the lock. Returns its pid, or -1 when the lock could not be taken.
pid_t lockExclusively(const QString& path)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const QByteArray file = QFile::encodeName(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        const bool locked = sqlite3_open(file.constData(), &db) == SQLITE_OK
            && sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const char answer = locked ? '1' : '0';
        if (::write(ready[1], &answer, 1) != 1 || !locked)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = '0';
    const bool told = pid > 0 && ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    if (told && answer == '1')
        return pid;
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return -1;
}

class HostFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = &testsupport::SuiteDatabase::instance();
        suite->exportToEnvironment();   // the host logs in from the environment
        ASSERT_TRUE(work.isValid());
        folder = work.filePath(QStringLiteral("plant"));
        freshCopy();
    }

    // The plant's files copied afresh into `folder`.
    void freshCopy()
    {
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& schema : server::suiteSchemas()) {
            const QString name = schema + QStringLiteral(".db");
            ASSERT_TRUE(QFile::copy(QDir(suite->folder()).filePath(name), QDir(folder).filePath(name)));
        }
    }

    void expectClear(const Outcome& run, const QString& expected)
    {
        EXPECT_EQ(run.code, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("zepra-host: ") + expected)) << run.err.toStdString();
        const auto& s = suite->settings();
        for (const QString& secret : {s.password, s.rolePassword, s.restrictedPassword})
            EXPECT_FALSE(run.err.contains(secret) || run.out.contains(secret));
    }

    const testsupport::SuiteDatabase* suite = nullptr;
    QTemporaryDir work;
    QString folder;
};

} // namespace

// A schema file missing, one that is no database (corrupt), one another program holds in an
// exclusive transaction (as while it commits), one the user may not write: Oracle's words for each data file, naming it, and every file
// as it was.
TEST_F(HostFaultsTest, AFaultyDatabaseFolderIsReportedAndLeftAsItWas)
{
    struct Case {
        const char* name;
        std::function<bool()> fault;   // false: not possible here
        QString expected;
        std::function<void()> undo;
    };
    testsupport::ReadOnlyFile* readOnly = nullptr;
    pid_t locker = -1;
    const Case cases[] = {
        {"missing file", [&] { return QFile::remove(schemaFile(folder, "zepra_pcp")); },
         QStringLiteral("ORA-01157: cannot identify/lock data file 3"), {}},
        {"corrupt file",
         [&] {
             QFile f(schemaFile(folder, "zepra_fis"));
             return f.open(QIODevice::ReadWrite) && f.seek(0) && f.write(QByteArray(4096, 'Z')) == 4096;
         },
         QStringLiteral("ORA-01122: database file 2 failed verification check"), {}},
        {"locked by another program",
         [&] {
             locker = lockExclusively(schemaFile(folder, "zepra"));
             return locker > 0;
         },
         QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"),
         [&] {
             ::kill(locker, SIGKILL);
             ::waitpid(locker, nullptr, 0);
         }},
        {"read-only file",
         [&] {
             readOnly = new testsupport::ReadOnlyFile(schemaFile(folder, "zepra"));
             return readOnly->applied();
         },
         QStringLiteral("ORA-00372: file 1 cannot be modified at this time"),
         [&] {
             delete readOnly;
             readOnly = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCopy();
        if (!c.fault()) {
            if (c.undo)
                c.undo();
            std::cout << "skipped: " << c.name << " cannot be made here\n";
            continue;
        }
        const auto before = contents(folder);
        const Outcome run = runHost({QStringLiteral("--db"), folder});
        if (c.undo)
            c.undo();
        expectClear(run, c.expected);
        EXPECT_TRUE(run.err.contains(QDir(folder).absolutePath())) << run.err.toStdString();   // names the file
        EXPECT_TRUE(contents(folder) == before);
    }
}

// A database folder the user may not write (a share mounted read-only, a folder of another
// user): at start the host says the folder is read-only, naming it, with the code.
TEST_F(HostFaultsTest, AReadOnlyFolderAtStartIsToldAsSuch)
{
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const QString& schema : server::suiteSchemas())
        ASSERT_TRUE(QFile::setPermissions(schemaFile(folder, qPrintable(schema)), readable));
    const QFile::Permissions open = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, open));
    ASSERT_TRUE(QFile::setPermissions(work.path(), open | QFile::WriteOwner));
    // File permissions do not bind root: as root the host runs as nobody.
    const QString asNobody = geteuid() == 0
        ? QStringLiteral("exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" \"$@\";")
        : QString();
    const auto before = contents(folder);
    const Outcome run = runHost({QStringLiteral("--db"), folder}, asNobody);
    QFile::setPermissions(folder, open | QFile::WriteOwner);
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("zepra-host: A pasta do banco de dados \"%1\" é somente leitura")
                                     .arg(QDir(folder).absolutePath())))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("(ORA-00372)"))) << run.err.toStdString();
    EXPECT_TRUE(contents(folder) == before);
}

// A database folder that cannot be made: a Portuguese message, nothing made.
TEST_F(HostFaultsTest, AFolderThatCannotBeMadeIsReported)
{
    QFile blocker(work.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString inside = work.filePath(QStringLiteral("arquivo/plant"));
    const Outcome run = runHost({QStringLiteral("--db"), inside, QStringLiteral("--demo"), QStringLiteral("--scale"),
                                 QStringLiteral("10")});
    expectClear(run, QStringLiteral("O banco de dados de demonstração não pôde ser criado em ") + inside);
    EXPECT_FALSE(QFileInfo::exists(inside));
}

// The disk filling up while the demo database is made (a file size limit stands in for a full
// disk): a clear message, no half-made database left; the next start makes it whole.
TEST_F(HostFaultsTest, ADiskFullWhileTheDemoDatabaseIsMadeLeavesNothingAndTheNextStartMakesIt)
{
    const QString fresh = work.filePath(QStringLiteral("nova"));
    const QStringList args{QStringLiteral("--db"), fresh, QStringLiteral("--demo"), QStringLiteral("--scale"),
                           QStringLiteral("300")};
    const Outcome full = runHost(args, QStringLiteral("trap '' XFSZ; ulimit -f 48;"));
    expectClear(full, QStringLiteral("O banco de dados de demonstração não pôde ser criado em ") + fresh);
    EXPECT_TRUE(full.err.contains(QStringLiteral("ORA-011"))) << full.err.toStdString();   // an IO error writing
    EXPECT_FALSE(server::hasSchemaFiles(fresh));
    EXPECT_TRUE(contents(fresh).empty());   // no schema file, journal or staging left

    // The next start makes the database and goes on to the log-in (stopped there).
    const Outcome next = runHost(args, {}, [](const QString& out) { return out.contains(QLatin1String("Database created")); });
    EXPECT_EQ(next.code, 0) << next.err.toStdString();
    EXPECT_TRUE(server::hasSchemaFiles(fresh));
    for (const QString& schema : server::suiteSchemas())
        EXPECT_TRUE(QFileInfo::exists(QDir(fresh).filePath(schema + QStringLiteral(".db")))) << schema.toStdString();
}

// A folder without a database, mistyped or empty: without --demo nothing is invented there.
// The message names the folder and the ORA code, in the session's language, and the folder
// is left as it was (a missing one is not made).
TEST_F(HostFaultsTest, AFolderWithoutADatabaseIsReportedAndNothingIsMadeThere)
{
    const QString empty = work.filePath(QStringLiteral("vazia"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString mistyped = work.filePath(QStringLiteral("plnat"));
    struct Case {
        const char* language;
        QString folder;
        QString expected;
    } cases[] = {
        {"1", empty, QStringLiteral("Não há banco de dados na pasta \"%1\"").arg(empty)},
        {"1", mistyped, QStringLiteral("Não há banco de dados na pasta \"%1\"").arg(mistyped)},
        {"2", mistyped, QStringLiteral("No hay base de datos en la carpeta \"%1\"").arg(mistyped)},
        {"3", mistyped, QStringLiteral("There is no database in the folder \"%1\"").arg(mistyped)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const Outcome run = runHost({QStringLiteral("--db"), c.folder, QStringLiteral("--language"),
                                     QString::fromLatin1(c.language)});
        expectClear(run, c.expected);
        EXPECT_TRUE(run.err.contains(QStringLiteral("(ORA-12154)"))) << run.err.toStdString();
        // The technical text stays for support.
        EXPECT_TRUE(run.err.contains(QStringLiteral("zepra-host: ORA-12154: TNS:could not resolve"))) << run.err.toStdString();
        EXPECT_TRUE(contents(empty).empty());
        EXPECT_FALSE(QFileInfo::exists(mistyped));
    }
}

// The log-in refused: the session's language, with the ORA code; the technical text after it.
TEST_F(HostFaultsTest, ALogInRefusedIsToldInTheSessionsLanguage)
{
    const Outcome run = runHost({QStringLiteral("--db"), folder, QStringLiteral("--language"), QStringLiteral("2")},
                                QStringLiteral("export ZEPRA_PASSWORD=errada-de-proposito;"));
    expectClear(run, QStringLiteral("Usuario o contraseña no válidos: la base de datos rechazó el acceso. (ORA-01017)"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("zepra-host: ORA-01017: invalid username/password"))) << run.err.toStdString();
}

// The help needs no screen.
TEST_F(HostFaultsTest, HelpIsPrintedWithoutADisplay)
{
    const Outcome run = runHost({QStringLiteral("--help")}, QStringLiteral("unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM;"));
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("--demo"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("--db"))) << run.out.toStdString();
}
