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
#include "server/NetworkFolder.h"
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
    QCommandLineOption settings{QStringLiteral("settings"), {}, QStringLiteral("arquivo")};
    QCommandLineOption db{QStringLiteral("db"), {}, QStringLiteral("pasta")};
    QCommandLineOption demo{QStringLiteral("demo"), QString()};
    QCommandLineOption scale{QStringLiteral("scale"), {}, QStringLiteral("n"), QStringLiteral("5000")};
    QCommandLineOption language{QStringLiteral("language"), {}, QStringLiteral("n"), QStringLiteral("1")};
    QCommandLineOption company{QStringLiteral("company"), {}, QStringLiteral("n"), QStringLiteral("1")};
    QCommandLineOption modeless{QStringLiteral("modeless"), QString()};

    void describe(QCommandLineParser& cli) const { cli.addOptions({settings, db, demo, scale, language, company, modeless}); }
};

// The help in the users' language, as zepra-report's (the manual page is written from it).
QString helpText()
{
    return QStringLiteral(
        "Uso: zepra-host [opções]\n"
        "Abre o relatório R212 (Controle de Amostras Produção) como o programa principal da suíte.\n"
        "\n"
        "Opções:\n"
        "  --settings ARQUIVO  configuração (padrão: ZEPRA_SETTINGS, senão a credencial zepra.ini de\n"
        "                      CREDENTIALS_DIRECTORY, senão o ambiente)\n"
        "  --db PASTA          pasta do banco de dados (padrão: o servidor da configuração,\n"
        "                      senão ~/.local/share/zepra/demo-db)\n"
        "  --demo              cria um banco de demonstração com amostras inventadas quando a pasta\n"
        "                      não tem nenhum\n"
        "  --scale N           pré-etiquetas de um banco de demonstração criado agora (padrão: 5000)\n"
        "  --language N        idioma da sessão: 1 português, 2 espanhol, 3 inglês (padrão: 1)\n"
        "  --company N         empresa da sessão (padrão: 1)\n"
        "  --modeless          mostra a janela do relatório sem bloquear o programa\n"
        "  -h, --help          mostra esta ajuda e sai\n"
        "  -v, --version       mostra a versão e sai\n"
        "\n"
        "Saída: 0 a janela foi fechada; 1 o relatório não pôde ser aberto (a mensagem diz por quê).\n");
}

// The user's text, the technical one beside it (stderr, the box's details).
void show(const QString& text, const QString& technical = {})
{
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

// The ORA code in the message, the technical text beside it.
void report(i18n::Language language, host::StartFailure failure, const QString& folder, const QString& technical = {})
{
    show(host::startFailureText(failure, language, folder, technical), technical);
}

// 'h' for the help, 'v' for the version, 0 for neither.
char helpAsked(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "-?" || a == "--help-all")
            return 'h';
        if (a == "-v" || a == "--version")
            return 'v';
    }
    return 0;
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
    if (const char asked = helpAsked(argc, argv)) {
        QTextStream out(stdout);
        if (asked == 'h')
            out << helpText();
        else
            out << "zepra-host " << config::programVersion() << Qt::endl;
        return 0;
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!cli.parse(arguments)) {
        QTextStream(stderr) << "zepra-host: opção inválida (veja --help): " << cli.errorText() << Qt::endl;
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
        const QString settingsFile = config::settingsFileFor(cli.value(options.settings));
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

        if (settings.embedded()) {
            if (const QString refusal = server::networkFolderRefusal(folder, settings.singleUser); !refusal.isEmpty()) {
                show(refusal);
                return 1;
            }
        }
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
