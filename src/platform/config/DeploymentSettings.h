#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

namespace config {

// A settings file that cannot be read, or settings that cannot be used; the message is the
// user's (Portuguese), names the file or the settings and never a value.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The settings file a program reads when none is named on its command line: ZEPRA_SETTINGS,
// else the systemd credential "zepra.ini" handed to a service (LoadCredential=zepra.ini:...,
// found in $CREDENTIALS_DIRECTORY), else none (the environment alone).
QString settingsFileFor(const QString& named);

// Deployment settings of a plant: where its database lives and the credentials the host and
// the demo use. They come from a settings file or the environment and are never written into
// the code, logged or shown.
//
// Settings file (INI), section [database]:
//   driver              = ODBC for the plant's server; empty for the embedded engine (env ZEPRA_DRIVER)
//   server              = database folder, or with ODBC a data source name of odbc.ini or a
//                         whole connection string                 (env ZEPRA_SERVER_NAME)
//   user                = user name                      (env ZEPRA_USER_NAME)
//   password            = that user's password           (env ZEPRA_PASSWORD)
//   role_password       = password of role ZEPRA_USER    (env ZEPRA_ROLE_PASSWORD)
//   restricted_user     = a user limited to some companies       (env ZEPRA_RESTRICTED_USER_NAME)
//   restricted_password = that user's password                   (env ZEPRA_RESTRICTED_PASSWORD)
//   single_user         = yes: this machine is the only user of a database folder on a
//                         network share (which is otherwise refused)   (env ZEPRA_SINGLE_USER)
// A key missing from the file, or every key when no file is given, is read from the environment.
// Lines are key=value; blanks around both are dropped; a value may stand in double quotes;
// lines starting with ';' or '#' are comments.
struct DeploymentSettings {
    QString driver;
    QString server;
    QString userName;
    QString password;
    QString rolePassword;
    QString restrictedUserName;
    QString restrictedPassword;
    bool singleUser = false;

    // Throws SettingsError naming the file (never a value) when it cannot be read.
    static DeploymentSettings load(const QString& iniPath,
                                   const std::function<QString(const char* name)>& environment = systemEnvironment);
    // The same from the file's text (UTF-8).
    static DeploymentSettings fromText(const QByteArray& iniText,
                                       const std::function<QString(const char* name)>& environment = systemEnvironment);
    static QString systemEnvironment(const char* name);

    // What the module logs in with by itself: the file named by ZEPRA_SETTINGS, else
    // "zepra.ini" beside the host program when there is one, else the environment alone.
    static DeploymentSettings loadForModule();

    // The engine driver the host and the module log in through: "ORACLE" (the embedded engine
    // over a database folder) unless the settings name another.
    QString driverName() const;
    bool embedded() const;

    // The setting names among user, password and role_password that are empty.
    QString missingCredentials() const;
};

} // namespace config
