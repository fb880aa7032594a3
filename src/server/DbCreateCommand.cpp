#include "DbCreateCommand.h"
#include "DatabaseFolder.h"
#include "DemoGenerator.h"
#include "NetworkFolder.h"
#include "platform/config/DeploymentSettings.h"
#include "platform/config/ProgramVersion.h"
#include "Schema.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <exception>

namespace server {

namespace {
qint64 folderSize(const QString& folder)
{
    qint64 bytes = 0;
    for (const QString& schema : suiteSchemas())
        bytes += QFileInfo(QDir(folder).filePath(schema + QStringLiteral(".db"))).size();
    return bytes;
}
} // namespace

QString dbCreateHelp()
{
    return QStringLiteral(
        "Uso: suite-db-create [PASTA] [opções]\n"
        "Cria o banco de dados da suíte em PASTA, com a produção e as amostras inventadas de uma planta\n"
        "de demonstração. Sem PASTA, a pasta de dados do usuário: ~/.local/share/zepra/demo-db.\n"
        "\n"
        "Opções:\n"
        "  --scale N              pré-etiquetas a inventar, 0 ou mais (padrão: 5000)\n"
        "  --last-day AAAA-MM-DD  o último dia de produção (padrão: hoje)\n"
        "  --seed N               semente dos valores inventados (padrão: 212)\n"
        "  --force                substitui o banco que a pasta já tem (os outros arquivos ficam)\n"
        "  --settings ARQUIVO     configuração com as credenciais\n"
        "  -h, --help             mostra esta ajuda e sai\n"
        "  --version              mostra a versão e sai\n"
        "\n"
        "As credenciais vêm da seção [database] do ARQUIVO (user, password, role_password,\n"
        "restricted_user, restricted_password) ou do ambiente (ZEPRA_USER_NAME, ZEPRA_PASSWORD,\n"
        "ZEPRA_ROLE_PASSWORD, ZEPRA_RESTRICTED_USER_NAME, ZEPRA_RESTRICTED_PASSWORD).\n"
        "O banco é feito ao lado dos arquivos da pasta e movido para ela inteiro: uma execução que\n"
        "falha deixa a pasta como estava.\n"
        "\n"
        "Saída: 0 feito; 1 o banco não pôde ser criado; 2 argumentos inválidos ou credenciais\n"
        "ausentes.\n");
}

QString parseDbCreateArgs(const QStringList& args, DbCreateArgs& out)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& v) {
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out.help = true;
        } else if (a == QLatin1String("--version")) {
            out.version = true;
        } else if (a == QLatin1String("--force")) {
            out.force = true;
        } else if (a == QLatin1String("--scale")) {
            bool ok = false;
            if (!value(v) || (out.scale = v.toLongLong(&ok), !ok) || out.scale < 0)
                return QStringLiteral("--scale needs a whole number of pre-labels, 0 or more");
        } else if (a == QLatin1String("--seed")) {
            bool ok = false;
            if (!value(v) || (out.seed = v.toULongLong(&ok), !ok))
                return QStringLiteral("--seed needs a whole number");
        } else if (a == QLatin1String("--last-day")) {
            if (!value(v) || !(out.lastDay = QDate::fromString(v, Qt::ISODate)).isValid())
                return QStringLiteral("--last-day needs a date written YYYY-MM-DD");
        } else if (a == QLatin1String("--settings")) {
            if (!value(out.settingsFile) || out.settingsFile.isEmpty())
                return QStringLiteral("--settings needs a file name");
        } else if (a.startsWith(QLatin1Char('-'))) {
            return QStringLiteral("unknown option %1").arg(a);
        } else if (out.folder.isEmpty()) {
            out.folder = a;
        } else {
            return QStringLiteral("only one database folder may be given");
        }
    }
    return {};
}

int runDbCreate(const QStringList& args, QTextStream& out, QTextStream& err)
{
    auto fail = [&err](int code, const QString& message, bool usage = false) {
        err << "suite-db-create: " << message << "\n";
        if (usage)
            err << "Veja 'suite-db-create --help' para as opções.\n";
        err.flush();
        return code;
    };
    DbCreateArgs a;
    const QString problem = parseDbCreateArgs(args, a);
    if (!problem.isEmpty())
        return fail(2, problem, true);
    if (a.help || a.version) {
        out << (a.help ? dbCreateHelp() : QStringLiteral("suite-db-create %1\n").arg(config::programVersion()));
        out.flush();
        return 0;
    }
    if (a.folder.isEmpty())
        a.folder = defaultDatabaseFolder();
    if (a.folder.isEmpty())
        return fail(2, QStringLiteral("no database folder given, and no home folder to put it in"), true);
    try {
        const config::DeploymentSettings settings = config::DeploymentSettings::load(a.settingsFile);
        const QString missing = settings.missingCredentials();
        if (!missing.isEmpty())
            return fail(2, QStringLiteral("deployment settings missing: %1").arg(missing), true);
        if (const QString refusal = networkFolderRefusal(a.folder, settings.singleUser); !refusal.isEmpty())
            return fail(1, refusal);
        if (QFileInfo(a.folder).exists() && !QFileInfo(a.folder).isDir())
            return fail(1, QStringLiteral("%1 is not a folder").arg(a.folder));
        if (hasSchemaFiles(a.folder) && !a.force)
            return fail(1, QStringLiteral("%1 already holds a database; --force replaces it").arg(a.folder));
        if (!QDir().mkpath(a.folder))
            return fail(1, QStringLiteral("cannot create the folder %1").arg(a.folder));
        // Made beside the old database and moved in only when complete, so that a failed run
        // leaves the folder as it was.
        QTemporaryDir staging(QDir(a.folder).filePath(QStringLiteral(".suite-db-create-XXXXXX")));
        if (!staging.isValid())
            return fail(1, QStringLiteral("cannot write in %1").arg(a.folder));

        DemoOptions options;
        options.preLabels = a.scale;
        options.lastDay = a.lastDay;
        options.seed = a.seed;
        QElapsedTimer timer;
        timer.start();
        const DemoSummary s = generateDemoDatabase(staging.path(), options, settings);
        moveSchemaFiles(staging.path(), a.folder);
        out << "Database created in " << QDir(a.folder).absolutePath() << " in "
            << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s, "
            << QString::number(folderSize(a.folder) / 1048576.0, 'f', 1) << " MB\n"
            << "  production orders " << s.productionOrders << ", items " << s.items << ", lots " << s.lots << "\n"
            << "  pre-labels " << s.preLabels << ", samples " << s.samples << ", automatic records "
            << s.automaticRecords << ", input-lot entries " << s.inputEntries << "\n"
            << "  last production day " << a.lastDay.toString(Qt::ISODate) << "\n";
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        return fail(1, QString::fromUtf8(e.what()));
    }
}

} // namespace server
