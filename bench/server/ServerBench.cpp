// The suite's database at plant scale: generating it, and the report query over it for the
// busiest line through the engine as the module runs it, for one day, one week and one month, to
// the first row and to the last. One million pre-labels are a month of the busy plant, five
// million five months of it (so a week holds as many samples at both scales). The demo database
// at its default size is timed too. After the figures the query plan of the report statement is
// printed, so that a full scan of the pre-labels shows up at once.
//
//   server_bench                                   everything (generates the databases first)
//   server_bench --benchmark_filter=Report         the queries, reusing the databases when there
//
// A database is kept between runs under build/bench-data and made again when the schema changes.

#include "platform/config/DeploymentSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/functions/OracleFunctions.h"
#include "platform/db/sqlite/dialect/OracleRewriter.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "reports/r212/ReportStatement.h"
#include "server/DatabaseFolder.h"
#include "server/DemoGenerator.h"
#include "server/DirectDatabase.h"
#include "server/Schema.h"
#include "server/SuiteServer.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

const QDate kLastDay(2024, 3, 15);
constexpr int kBusiestLine = 1;

struct Scale {
    const char* folder;
    qint64 preLabels;
    int days;
};
const Scale kScales[] = {{"server-1m", 1000000, 30}, {"server-5m", 5000000, 150}};

const config::DeploymentSettings& settings()
{
    static const auto s = config::DeploymentSettings::load(QStringLiteral(ZEPRA_DEMO_SETTINGS));
    return s;
}

QString folderOf(const Scale& scale)
{
    return QDir(QStringLiteral(ZEPRA_BENCH_DATA)).filePath(QString::fromLatin1(scale.folder));
}

double folderMegabytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QString& schema : server::suiteSchemas())
        bytes += QFileInfo(QDir(folder).filePath(schema + QStringLiteral(".db"))).size();
    return double(bytes) / (1024.0 * 1024.0);
}

// What the database was made from: a kept one made by another schema is made again.
QByteArray schemaFingerprint(const Scale& scale)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData((server::tableStatements().join(u'\n') + server::indexStatements().join(u'\n')).toUtf8());
    h.addData(QByteArray::number(scale.preLabels) + ' ' + QByteArray::number(scale.days));
    return h.result().toHex();
}

QString fingerprintFile(const Scale& scale)
{
    return QDir(folderOf(scale)).filePath(QStringLiteral("schema.sha1"));
}

server::DemoSummary generate(const Scale& scale)
{
    const QString folder = folderOf(scale);
    QDir().mkpath(folder);
    server::removeSchemaFiles(folder);
    QFile::remove(fingerprintFile(scale));
    server::DemoOptions o;
    o.preLabels = scale.preLabels;
    o.days = scale.days;
    o.lastDay = kLastDay;
    const server::DemoSummary summary = server::generateDemoDatabase(folder, o, settings());
    QFile f(fingerprintFile(scale));
    if (f.open(QIODevice::WriteOnly))
        f.write(schemaFingerprint(scale));
    return summary;
}

void ensureDatabase(const Scale& scale)
{
    QFile f(fingerprintFile(scale));
    const bool current = server::hasSchemaFiles(folderOf(scale)) && f.open(QIODevice::ReadOnly)
        && f.readAll() == schemaFingerprint(scale);
    if (!current) {
        std::fprintf(stderr, "Generating %lld pre-labels in %s...\n", static_cast<long long>(scale.preLabels),
                     qPrintable(folderOf(scale)));
        generate(scale);
    }
}

void BM_GenerateMillionPreLabels(benchmark::State& state)
{
    server::DemoSummary summary;
    for (auto _ : state)
        summary = generate(kScales[0]);
    state.counters["pre_labels"] = double(summary.preLabels);
    state.counters["samples"] = double(summary.samples);
    state.counters["size_MB"] = folderMegabytes(folderOf(kScales[0]));
}
BENCHMARK(BM_GenerateMillionPreLabels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The demo database as the host makes it on first use: the default options.
void BM_GenerateDemoDefault(benchmark::State& state)
{
    server::DemoSummary summary;
    double megabytes = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        summary = server::generateDemoDatabase(dir.path(), server::DemoOptions(), settings());
        megabytes = folderMegabytes(dir.path());
    }
    state.counters["pre_labels"] = double(summary.preLabels);
    state.counters["size_MB"] = megabytes;
}
BENCHMARK(BM_GenerateDemoDefault)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The logged-in sessions by scale; closed before the application goes.
std::map<int, std::unique_ptr<db::Database>>& sessions()
{
    static std::map<int, std::unique_ptr<db::Database>> open;
    return open;
}

// One logged-in session per scale as the module's own log-in leaves it; the database's name.
QString session(int scaleIndex)
{
    const Scale& scale = kScales[scaleIndex];
    const QString name = QStringLiteral("Bench_") + QString::fromLatin1(scale.folder);
    if (sessions().count(scaleIndex))
        return name;
    ensureDatabase(scale);
    auto d = std::make_unique<db::Database>(name);
    const auto& s = settings();
    d->setParams({QStringLiteral("SERVER NAME=") + folderOf(scale), QStringLiteral("USER NAME=") + s.userName,
                  QStringLiteral("PASSWORD=") + s.password});
    db::Query q(name);
    q.setText(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + s.rolePassword);
    q.execute();
    q.setText(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
    q.execute();
    sessions()[scaleIndex] = std::move(d);
    return name;
}

void bindReport(db::Query& q, int days)
{
    for (const QString& line : r212::reportStatementLines)
        q.addLine(line);
    q.setFloat(QStringLiteral("ID_ORDEM_VENDA"), 0);
    q.setFloat(QStringLiteral("ID_TABELA_PCP"), 0);
    q.setDate(QStringLiteral("DATA_INICIAL"), QDateTime(kLastDay.addDays(1 - days), QTime(0, 0)));
    q.setDate(QStringLiteral("DATA_FINAL"), QDateTime(kLastDay, QTime(0, 0)));
    q.setString(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("0"));
    q.setFloat(QStringLiteral("ID_LINHA_PRODUCAO"), kBusiestLine);
    q.setString(QStringLiteral("FILTRA_SEM_APONTAMENTO"), QStringLiteral("N"));
}

// range(0): the scale (0 one million, 1 five million); range(1): days up to the last one;
// range(2): 1 reads to the last row, 0 stops at the first.
void BM_Report(benchmark::State& state)
{
    const int scaleIndex = int(state.range(0));
    const QString database = session(scaleIndex);
    const int days = int(state.range(1));
    const bool toLastRow = state.range(2) != 0;
    qint64 rows = 0;
    for (auto _ : state) {
        db::Query q(database);
        bindReport(q, days);
        q.open();
        rows = 0;
        if (toLastRow)
            for (; !q.eof(); q.next())
                ++rows;
        else
            rows = q.isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.counters["size_MB"] = folderMegabytes(folderOf(kScales[scaleIndex]));
}
BENCHMARK(BM_Report)
    ->ArgNames({"million", "days", "to_last_row"})
    ->ArgsProduct({{0, 1}, {1, 7, 30}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The parameters' types as the module binds them.
const db::sqlite::BindTypes kReportBinds = {
    {"data_inicial", db::ParamType::Date},       {"data_final", db::ParamType::Date},
    {"id_ordem_venda", db::ParamType::Float},    {"id_tabela_pcp", db::ParamType::Float},
    {"id_linha_producao", db::ParamType::Float}, {"codigo_produto", db::ParamType::String},
    {"filtra_sem_apontamento", db::ParamType::String},
};

// The plan SQLite makes of the report statement as the engine rewrites it: with the columns'
// declared types, as the driver rewrites it.
void printPlan()
{
    const Scale& scale = kScales[0];
    ensureDatabase(scale);
    server::DirectDatabase direct(folderOf(scale), server::suiteSchemas());
    const db::sqlite::DeclaredType declared = [h = direct.handle()](const db::sqlite::RewrittenSql::Origin& c) {
        const char* type = nullptr;
        const int rc = sqlite3_table_column_metadata(h, c.schema.empty() ? nullptr : c.schema.c_str(), c.table.c_str(),
                                                     c.column.c_str(), &type, nullptr, nullptr, nullptr, nullptr);
        return std::string(rc == SQLITE_OK && type ? type : "");
    };
    const auto& model = db::sqlite::ServerModel::instance();
    const auto rewritten = db::sqlite::rewriteOracle(r212::reportStatementLines.join(QLatin1Char('\n')).toStdString(),
                                                     model, kReportBinds, declared);
    static db::sqlite::ServerSession planSession;
    planSession.handle = direct.handle();
    db::sqlite::registerOracleFunctions(direct.handle(), &planSession);
    db::sqlite::registerStoredRoutines(direct.handle(), &planSession, model);
    server::Statement plan(direct.handle(), QStringLiteral("EXPLAIN QUERY PLAN ") +
                                                QString::fromStdString(rewritten.statements.front()));
    bool preLabelIndex = false, preLabelScan = false;
    std::fprintf(stderr, "Query plan of the report statement:\n");
    while (plan.step()) {
        const QString detail = plan.column(3).toString();
        std::fprintf(stderr, "  %s\n", qPrintable(detail));
        preLabelIndex = preLabelIndex
            || detail.startsWith(QStringLiteral("SEARCH p USING COVERING INDEX ix_pre_etiqueta_amostra"));
        preLabelScan = preLabelScan || detail.startsWith(QStringLiteral("SCAN p"));
    }
    std::fprintf(stderr, "Pre-labels: %s\n\n", preLabelIndex && !preLabelScan ? "read through ix_pre_etiqueta_amostra"
                                                                             : "NOT read through their index");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    server::registerSuiteServer();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const auto& s = settings();
    if (!s.missingCredentials().isEmpty()) {
        std::fprintf(stderr, "server_bench: deployment settings missing: %s\n", qPrintable(s.missingCredentials()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    sessions().clear();
    printPlan();
    benchmark::Shutdown();
    return 0;
}
