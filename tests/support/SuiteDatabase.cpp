#include "SuiteDatabase.h"
#include "server/DemoGenerator.h"
#include "server/SuiteServer.h"
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace testsupport {

QString randomSecret(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < length; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return s;
}

SuiteDatabase::SuiteDatabase()
{
    static QTemporaryDir dir;   // lives as long as the test program
    folder_ = dir.path();
    settings_.server = folder_;
    settings_.userName = QStringLiteral("SUPERVISOR");
    settings_.password = randomSecret(12);
    settings_.rolePassword = randomSecret(29);
    settings_.restrictedUserName = QStringLiteral("AUDITOR");
    settings_.restrictedPassword = randomSecret(12);

    server::registerSuiteServer();
    server::DemoOptions options;
    options.preLabels = 400;
    options.lastDay = QDate::currentDate();
    options.passwordIterations = 1000;   // a test needs no slow hashing
    server::generateDemoDatabase(folder_, options, settings_);
}

const SuiteDatabase& SuiteDatabase::instance()
{
    static const SuiteDatabase db;
    return db;
}

QStringList SuiteDatabase::loginParams() const
{
    return {QStringLiteral("SERVER NAME=") + settings_.server, QStringLiteral("USER NAME=") + settings_.userName,
            QStringLiteral("PASSWORD=") + settings_.password};
}

void SuiteDatabase::exportToEnvironment() const
{
    qputenv("ZEPRA_SERVER_NAME", settings_.server.toUtf8());
    qputenv("ZEPRA_USER_NAME", settings_.userName.toUtf8());
    qputenv("ZEPRA_PASSWORD", settings_.password.toUtf8());
    qputenv("ZEPRA_ROLE_PASSWORD", settings_.rolePassword.toUtf8());
    qunsetenv("ZEPRA_SETTINGS");
}

} // namespace testsupport
