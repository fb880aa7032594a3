// zepra-host: stands in for the suite's host program. Opens (and on first use creates) the
// plant's database, logs in, leaves the session rows and calls the report module's exports.
#include "HostSession.h"
#include "ModuleLibrary.h"
#include "WindowWatch.h"
#include "platform/config/DeploymentSettings.h"
#include "server/DbCreateCommand.h"
#include "server/DatabaseFolder.h"
#include "server/SuiteServer.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>
#include <cstdio>
#include <exception>

namespace {

void report(const QString& text)
{
    QTextStream(stderr) << "zepra-host: " << text << Qt::endl;
    if (QApplication::instance() && qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen"))
        QMessageBox::critical(nullptr, QStringLiteral("zepra-host"), text);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zepra-host"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Opens report R212 as the suite's host does."));
    cli.addHelpOption();
    const QCommandLineOption settingsOpt(QStringLiteral("settings"), QStringLiteral("Deployment settings file."),
                                         QStringLiteral("file"));
    const QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("Database folder (default: the settings' server)."),
                                   QStringLiteral("folder"));
    const QCommandLineOption scaleOpt(QStringLiteral("scale"), QStringLiteral("Pre-labels of a database created now."),
                                      QStringLiteral("n"), QStringLiteral("5000"));
    const QCommandLineOption languageOpt(QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                         QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption companyOpt(QStringLiteral("company"), QStringLiteral("Company of the session."),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption modelessOpt(QStringLiteral("modeless"), QStringLiteral("Show the report window modeless."));
    cli.addOptions({settingsOpt, dbOpt, scaleOpt, languageOpt, companyOpt, modelessOpt});
    cli.process(app);

    try {
        QString settingsFile = cli.value(settingsOpt);
        if (settingsFile.isEmpty())
            settingsFile = qEnvironmentVariable("ZEPRA_SETTINGS");
        config::DeploymentSettings settings = config::DeploymentSettings::load(settingsFile);
        if (cli.isSet(dbOpt))
            settings.server = cli.value(dbOpt);
        if (settings.server.isEmpty())
            throw std::runtime_error("No database folder: give --db or the settings' server");
        if (!settingsFile.isEmpty())
            qputenv("ZEPRA_SETTINGS", QFile::encodeName(QFileInfo(settingsFile).absoluteFilePath()));

        server::registerSuiteServer();
        // A plant's own server is there already; only the embedded engine's folder is made here.
        if (settings.embedded() && !server::hasSchemaFiles(settings.server)) {
            QTextStream out(stdout), err(stderr);
            QStringList args{settings.server, QStringLiteral("--scale"), cli.value(scaleOpt)};
            if (!settingsFile.isEmpty())
                args << QStringLiteral("--settings") << settingsFile;
            if (server::runDbCreate(args, out, err) != 0) {
                report(QStringLiteral("O banco de dados de demonstração não pôde ser criado em %1; nada foi "
                                      "deixado pela metade.")
                           .arg(settings.server));
                return 1;
            }
        }

        host::HostSession session(settings, {cli.value(companyOpt).toInt(), cli.value(languageOpt).toInt()});
        session.writeSessionRows();

        host::ModuleLibrary module(host::ModuleLibrary::defaultPath());
        module.DBSync(session.handle());
        const bool modal = !cli.isSet(modelessOpt);
        // The program ends when the user can see none of its windows, not when the module's
        // last window in Qt's sense closes (a preview over the modeless report is one).
        app.setQuitOnLastWindowClosed(false);
        host::WindowWatch watch([] { QCoreApplication::quit(); });
        module.Ex_F_RControleAmostra(modal);
        if (!modal && host::WindowWatch::anyWindowVisible())
            app.exec();
        module.LibExit();
        return 0;
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
        return 1;
    }
}
