// zepra-report's settings as a plant's machine hands them over: a file named on the command
// line, the systemd credential of the nightly service, and each way a settings file can be
// wrong, which is exit code 2 with a Portuguese message naming the file and no value.
#include "ZepraReportRun.h"
#include "support/SuiteDatabase.h"
#include "support/TestPaths.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using clitest::Outcome;
using clitest::runProgram;

// The environment of a service: no ZEPRA_* variables, no settings named.
QProcessEnvironment bareEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name.startsWith(QLatin1String("ZEPRA_")) || name == QLatin1String("CREDENTIALS_DIRECTORY"))
            environment.remove(name);
    return environment;
}

QString reportProgram() { return testsupport::builtFile(QStringLiteral(ZEPRA_REPORT_FILE)); }

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = &testsupport::SuiteDatabase::instance();
        ASSERT_TRUE(work.isValid());
    }

    QString file(const QString& name) const { return QDir(work.path()).filePath(name); }

    // The plant's settings file, as plant IT fills it in.
    QString writeSettings(const QString& path) const
    {
        const auto& s = suite->settings();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[database]\nserver = %1\nuser = %2\npassword = %3\nrole_password = %4\n")
                    .arg(suite->folder(), s.userName, s.password, s.rolePassword)
                    .toUtf8());
        return path;
    }

    void expectNoSecret(const Outcome& run) const
    {
        const auto& s = suite->settings();
        for (const QString& secret : {s.password, s.rolePassword})
            EXPECT_FALSE(run.err.contains(secret) || run.out.contains(secret));
    }

    const testsupport::SuiteDatabase* suite = nullptr;
    QTemporaryDir work;
};

} // namespace

// The service's way: no --settings, the file handed over in $CREDENTIALS_DIRECTORY.
TEST_F(SettingsTest, TheSettingsComeFromTheServicesCredential)
{
    QDir().mkpath(file(QStringLiteral("credenciais")));
    writeSettings(file(QStringLiteral("credenciais/zepra.ini")));
    QProcessEnvironment environment = bareEnvironment();
    const QStringList arguments{QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--pdf"),
                                file(QStringLiteral("a.pdf"))};

    // Without the credential the run has no log-in: it says what is missing.
    const Outcome without = runProgram(reportProgram(), arguments, environment);
    EXPECT_EQ(without.code, 2) << without.err.toStdString();
    EXPECT_TRUE(without.err.contains(QStringLiteral("faltam user, password, role_password"))) << without.err.toStdString();

    environment.insert(QStringLiteral("CREDENTIALS_DIRECTORY"), file(QStringLiteral("credenciais")));
    const Outcome with = runProgram(reportProgram(), arguments, environment);
    EXPECT_EQ(with.code, 0) << with.err.toStdString();
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("a.pdf"))));
    expectNoSecret(with);
}

// Each settings problem: exit 2, Portuguese, the file named, nothing written.
TEST_F(SettingsTest, EverySettingsProblemEndsWithCodeTwoAndAPortugueseMessage)
{
    const QString locked = writeSettings(file(QStringLiteral("fechado.ini")));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner));
    QDir().mkpath(file(QStringLiteral("pasta.ini")));
    const QString example = testsupport::sourceFile(QStringLiteral("config/zepra.ini"));
    // File permissions do not bind root: as root the program runs as nobody for the unreadable
    // file, its output going where nobody may write.
    const QStringList asNobody = geteuid() == 0 ? QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")}
                                                : QStringList{};
    const QString pdf = QStringLiteral("/tmp/zepra-settings-test-%1.pdf").arg(::getpid());
    struct Case {
        const char* name;
        QString settings;
        QStringList prefix;
        QString message;
    } cases[] = {
        {"missing", file(QStringLiteral("nenhum.ini")), {},
         QStringLiteral("Arquivo de configuração não encontrado: \"%1\".").arg(file(QStringLiteral("nenhum.ini")))},
        {"a folder", file(QStringLiteral("pasta.ini")), {},
         QStringLiteral("O arquivo de configuração \"%1\" é uma pasta.").arg(file(QStringLiteral("pasta.ini")))},
        {"not readable by the user", locked, asNobody,
         QStringLiteral("Sem permissão para ler o arquivo de configuração \"%1\".").arg(locked)},
        {"the example not filled in", example, {},
         QStringLiteral("Configuração incompleta em \"%1\": faltam user, password, role_password").arg(example)},
    };
    if (!asNobody.isEmpty())   // nobody reaches the file, and is refused only by the file's own mode
        QFile::setPermissions(work.path(), QFile::permissions(work.path()) | QFile::ExeOther);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList command = c.prefix;
        command << reportProgram() << QStringLiteral("--line") << QStringLiteral("1") << QStringLiteral("--pdf") << pdf
                << QStringLiteral("--settings") << c.settings;
        const Outcome run = runProgram(command.takeFirst(), command, bareEnvironment());
        EXPECT_EQ(run.code, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zepra-report: ") + c.message)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Cannot"))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
        expectNoSecret(run);
    }
    QFile::remove(pdf);
}

// The nightly service as installed: systemd finds nothing wrong in it (its man page aside,
// which is checked with the package), it keeps the settings out of the command line and takes
// them as a credential, and its own command line, run as systemd runs it, makes the PDF.
TEST_F(SettingsTest, TheNightlyServiceIsValidAndItsCommandMakesThePdfFromTheCredential)
{
    const QString unitFolder = file(QStringLiteral("units"));
    QDir().mkpath(unitFolder);
    const QString built = QDir(QFileInfo(reportProgram()).absolutePath()).filePath(QStringLiteral("../packaging"));
    QFile serviceFile(QDir(built).filePath(QStringLiteral("zepra-report-nightly@.service")));
    ASSERT_TRUE(serviceFile.open(QIODevice::ReadOnly)) << serviceFile.fileName().toStdString();
    const QString service = QString::fromUtf8(serviceFile.readAll());
    ASSERT_TRUE(QFile::copy(serviceFile.fileName(), QDir(unitFolder).filePath(QStringLiteral("zepra-report-nightly@.service"))));
    ASSERT_TRUE(QFile::copy(testsupport::sourceFile(QStringLiteral("packaging/zepra-report-nightly@.timer")),
                            QDir(unitFolder).filePath(QStringLiteral("zepra-report-nightly@.timer"))));

    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    ASSERT_FALSE(analyze.isEmpty()) << "systemd-analyze is missing: scripts/install-deps installs it";
    QProcess verify;
    verify.setWorkingDirectory(unitFolder);
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, {QStringLiteral("verify"), QStringLiteral("--man=no"), QStringLiteral("./zepra-report-nightly@1.service"),
                           QStringLiteral("./zepra-report-nightly@1.timer")});
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QString verdict = QString::fromUtf8(verify.readAll());
    EXPECT_EQ(verify.exitCode(), 0) << verdict.toStdString();
    EXPECT_EQ(verdict, QString()) << "warnings count too";

    EXPECT_TRUE(service.contains(QStringLiteral("\nLoadCredential=zepra.ini:/etc/zepra/zepra.ini\n"))) << service.toStdString();
    EXPECT_TRUE(service.contains(QStringLiteral("\nDynamicUser=yes\n")));

    static const QRegularExpression execStart(QStringLiteral("\nExecStart=/bin/sh -c '(.*)'\n"));
    const QRegularExpressionMatch m = execStart.match(service);
    ASSERT_TRUE(m.hasMatch()) << service.toStdString();
    QString command = m.captured(1);
    EXPECT_FALSE(command.contains(QStringLiteral("--settings")));
    // systemd's own substitutions for instance 1: %i, %% and $$.
    command.replace(QStringLiteral("%i"), QStringLiteral("1")).replace(QStringLiteral("%%"), QStringLiteral("%"))
        .replace(QStringLiteral("$$"), QStringLiteral("$"));
    ASSERT_TRUE(command.contains(QStringLiteral("/usr/bin/zepra-report ")));
    command.replace(QStringLiteral("/usr/bin/zepra-report "), reportProgram() + QLatin1Char(' '));

    QDir().mkpath(file(QStringLiteral("credenciais")));
    writeSettings(file(QStringLiteral("credenciais/zepra.ini")));
    QDir().mkpath(file(QStringLiteral("estado")));
    QProcessEnvironment environment = bareEnvironment();
    environment.insert(QStringLiteral("CREDENTIALS_DIRECTORY"), file(QStringLiteral("credenciais")));
    environment.insert(QStringLiteral("STATE_DIRECTORY"), file(QStringLiteral("estado")));
    const Outcome run = runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, environment);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    const QStringList made = QDir(file(QStringLiteral("estado"))).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.front().startsWith(QStringLiteral("amostras-linha1-"))) << made.front().toStdString();
}
