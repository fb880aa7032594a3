// zepra-host: stands in for the suite's host program. Opens the plant's database (or, when
// asked, creates a demo one), logs in, leaves the session rows and calls the report module's
// exports.
#include "HostSession.h"
#include "ModuleLibrary.h"
#include "StartMessages.h"
#include "WindowWatch.h"
#include "platform/config/DeploymentSettings.h"
#include "platform/config/ProgramVersion.h"
#include "platform/i18n/Language.h"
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

struct Options {
    QCommandLineOption settings{QStringLiteral("settings"), QStringLiteral("Deployment settings file."),
                                QStringLiteral("file")};
    QCommandLineOption db{QStringLiteral("db"),
                          QStringLiteral("Database folder (default: the settings' server, else "
                                         "~/.local/share/zepra/demo-db)."),
                          QStringLiteral("folder")};
    QCommandLineOption demo{QStringLiteral("demo"),
                            QStringLiteral("Create a demo database with invented samples when the folder holds none.")};
    QCommandLineOption scale{QStringLiteral("scale"), QStringLiteral("Pre-labels of a demo database created now."),
                             QStringLiteral("n"), QStringLiteral("5000")};
    QCommandLineOption language{QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                QStringLiteral("n"), QStringLiteral("1")};
    QCommandLineOption company{QStringLiteral("company"), QStringLiteral("Company of the session."), QStringLiteral("n"),
                               QStringLiteral("1")};
    QCommandLineOption modeless{QStringLiteral("modeless"), QStringLiteral("Show the report window modeless.")};

    void describe(QCommandLineParser& cli) const
    {
        cli.setApplicationDescription(QStringLiteral("Opens report R212 as the suite's host does."));
        cli.addHelpOption();
        cli.addVersionOption();
        cli.addOptions({settings, db, demo, scale, language, company, modeless});
    }
};

// The ORA code in the message, the technical text beside it (stderr, the box's details).
void report(i18n::Language language, host::StartFailure failure, const QString& folder, const QString& technical = {})
{
    const QString text = host::startFailureText(failure, language, folder, technical);
    QTextStream err(stderr);
    err << "zepra-host: " << text << Qt::endl;
    if (!technical.isEmpty())
        err << "zepra-host: " << technical << Qt::endl;
    if (QApplication::instance() && qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen")) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("zepra-host"), text);
        box.setDetailedText(technical);
        box.exec();
    }
}

bool helpAsked(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "-?" || a == "--help-all" || a == "-v" || a == "--version")
            return true;
    }
    return false;
}

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("zepra-host"));
    QCoreApplication::setApplicationVersion(config::programVersion());
    const Options options;
    QCommandLineParser cli;
    options.describe(cli);
    // The help and the version need no screen: they are printed before any window system is asked for.
    if (helpAsked(argc, argv)) {
        QCoreApplication core(argc, argv);
        cli.process(core);   // prints the help or the version and ends with 0
        return 0;
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!cli.parse(arguments)) {
        QTextStream(stderr) << "zepra-host: " << cli.errorText() << Qt::endl;
        return 1;
    }
    const i18n::Language language = i18n::languageFromNumber(cli.value(options.language).toInt());
    if (!displayAvailable()) {
        report(language, host::StartFailure::NoDisplay, {});
        return 1;
    }

    QApplication app(argc, argv);
    i18n::followSessionLanguageWithoutLocale(language);
    QString folder;
    try {
        QString settingsFile = cli.value(options.settings);
        if (settingsFile.isEmpty())
            settingsFile = qEnvironmentVariable("ZEPRA_SETTINGS");
        config::DeploymentSettings settings = config::DeploymentSettings::load(settingsFile);
        if (cli.isSet(options.db))
            settings.server = cli.value(options.db);
        if (settings.server.isEmpty() && settings.embedded())
            settings.server = server::defaultDatabaseFolder();
        if (settings.server.isEmpty())
            throw std::runtime_error("No database folder: give --db or the settings' server");
        folder = settings.server;
        if (!settingsFile.isEmpty())
            qputenv("ZEPRA_SETTINGS", QFile::encodeName(QFileInfo(settingsFile).absoluteFilePath()));

        server::registerSuiteServer();
        // A plant's own server is there already. Invented samples are made only when asked
        // for: a mistyped folder must never show them as the plant's.
        if (settings.embedded() && !server::hasSchemaFiles(settings.server)) {
            if (!cli.isSet(options.demo)) {
                report(language, host::StartFailure::NoDatabase, folder,
                       QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));
                return 1;
            }
            QTextStream out(stdout), err(stderr);
            QStringList args{settings.server, QStringLiteral("--scale"), cli.value(options.scale)};
            if (!settingsFile.isEmpty())
                args << QStringLiteral("--settings") << settingsFile;
            if (server::runDbCreate(args, out, err) != 0) {
                report(language, host::StartFailure::DemoNotCreated, folder);
                return 1;
            }
        }

        host::HostSession session(settings, {cli.value(options.company).toInt(), int(language)});
        session.writeSessionRows();

        host::ModuleLibrary module(host::ModuleLibrary::defaultPath());
        module.DBSync(session.handle());
        const bool modal = !cli.isSet(options.modeless);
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
        const QString technical = QString::fromUtf8(e.what());
        report(language, host::failureOf(technical), folder, technical);
        return 1;
    }
}
