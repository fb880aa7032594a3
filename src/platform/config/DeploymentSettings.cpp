#include "DeploymentSettings.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <cerrno>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace config {

namespace {
using Values = std::map<QString, QString>;

// The [database] lines of a settings file's text.
Values databaseSection(const QByteArray& text)
{
    Values values;
    QString section;
    QTextStream in(text);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (section != QLatin1String("database") || eq < 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values.emplace(line.left(eq).trimmed().toLower(), value);   // the first line of a key wins
    }
    return values;
}

QByteArray readSettingsFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw SettingsError(QStringLiteral("Arquivo de configuração não encontrado: \"%1\".").arg(path));
    if (info.isDir())
        throw SettingsError(QStringLiteral("O arquivo de configuração \"%1\" é uma pasta.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // A service runs as a user of its own: the file is handed to it as a credential.
        if (::access(QFile::encodeName(path).constData(), R_OK) != 0 && errno == EACCES)
            throw SettingsError(QStringLiteral("Sem permissão para ler o arquivo de configuração \"%1\". Um serviço do "
                                               "systemd o recebe como credencial (LoadCredential=zepra.ini:%1).")
                                    .arg(path));
        throw SettingsError(QStringLiteral("Não foi possível ler o arquivo de configuração \"%1\".").arg(path));
    }
    return file.readAll();
}
} // namespace

QString settingsFileFor(const QString& named)
{
    if (!named.isEmpty())
        return named;
    const QString variable = qEnvironmentVariable("ZEPRA_SETTINGS");
    if (!variable.isEmpty())
        return variable;
    const QString credentials = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
    if (!credentials.isEmpty()) {
        const QString credential = QDir(credentials).filePath(QStringLiteral("zepra.ini"));
        if (QFileInfo::exists(credential))
            return credential;
    }
    return {};
}

QString DeploymentSettings::systemEnvironment(const char* name)
{
    return qEnvironmentVariable(name);
}

DeploymentSettings DeploymentSettings::load(const QString& iniPath,
                                            const std::function<QString(const char*)>& environment)
{
    return fromText(iniPath.isEmpty() ? QByteArray() : readSettingsFile(iniPath), environment);
}

DeploymentSettings DeploymentSettings::fromText(const QByteArray& iniText,
                                                const std::function<QString(const char*)>& environment)
{
    const Values file = databaseSection(iniText);
    auto pick = [&](const char* key, const char* envName) {
        const auto it = file.find(QString::fromLatin1(key));
        return it != file.end() ? it->second : environment(envName);
    };
    DeploymentSettings s;
    s.driver = pick("driver", "ZEPRA_DRIVER").trimmed();
    s.server = pick("server", "ZEPRA_SERVER_NAME");
    s.userName = pick("user", "ZEPRA_USER_NAME");
    s.password = pick("password", "ZEPRA_PASSWORD");
    s.rolePassword = pick("role_password", "ZEPRA_ROLE_PASSWORD");
    s.restrictedUserName = pick("restricted_user", "ZEPRA_RESTRICTED_USER_NAME");
    s.restrictedPassword = pick("restricted_password", "ZEPRA_RESTRICTED_PASSWORD");
    const QString single = pick("single_user", "ZEPRA_SINGLE_USER").trimmed().toLower();
    s.singleUser = single == QLatin1String("yes") || single == QLatin1String("sim") || single == QLatin1String("true")
                || single == QLatin1String("1");
    return s;
}

DeploymentSettings DeploymentSettings::loadForModule()
{
    QString path = qEnvironmentVariable("ZEPRA_SETTINGS");
    if (path.isEmpty() && QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zepra.ini"));
        if (QFileInfo::exists(beside))
            path = beside;
    }
    return load(path);
}

QString DeploymentSettings::driverName() const
{
    return driver.isEmpty() ? QStringLiteral("ORACLE") : driver.toUpper();
}

bool DeploymentSettings::embedded() const
{
    const QString name = driverName();
    return name == QLatin1String("ORACLE") || name == QLatin1String("SQLITE");
}

QString DeploymentSettings::missingCredentials() const
{
    QStringList missing;
    if (userName.trimmed().isEmpty())
        missing << QStringLiteral("user");
    if (password.isEmpty())
        missing << QStringLiteral("password");
    if (rolePassword.isEmpty())
        missing << QStringLiteral("role_password");
    return missing.join(QStringLiteral(", "));
}

} // namespace config
