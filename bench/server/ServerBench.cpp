// The suite's database at plant scale: generating a million pre-labels, and the report query
// over it for the busiest line (one week, about 10,000 samples; one day), through the engine
// as the module runs it. After the figures the query plan of the report statement is printed,
// so that a full scan of the pre-labels shows up at once.
//
//   server_bench                                   everything (generates the database first)
//   server_bench --benchmark_filter=Report         the queries, reusing the database when there

#include "platform/config/DeploymentSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/OracleFunctions.h"
#include "platform/db/sqlite/OracleRewriter.h"
#include "platform/db/sqlite/ServerModel.h"
#include "reports/r212/ReportStatement.h"
#include "server/DatabaseFolder.h"
#include "server/DemoGenerator.h"
#include "server/DirectDatabase.h"
#include "server/Schema.h"
#include "server/SuiteServer.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kFolder = QStringLiteral(ZEPRA_BENCH_DATA);
const QDate kLastDay(2024, 3, 15);
constexpr qint64 kScale = 1000000;
constexpr int kBusiestLine = 1;

const config::DeploymentSettings& settings()
{
    static const auto s = config::DeploymentSettings::load(QStringLiteral(ZEPRA_DEMO_SETTINGS));
    return s;
}

double folderMegabytes()
{
    qint64 bytes = 0;
    for (const QString& schema : server::suiteSchemas())
        bytes += QFileInfo(QDir(kFolder).filePath(schema + QStringLiteral(".db"))).size();
    return double(bytes) / (1024.0 * 1024.0);
}

server::DemoSummary generate()
{
    server::removeSchemaFiles(kFolder);
    server::DemoOptions o;
    o.preLabels = kScale;
    o.lastDay = kLastDay;
    return server::generateDemoDatabase(kFolder, o, settings());
}

void ensureDatabase()
{
    if (!server::hasSchemaFiles(kFolder))
        generate();
}

void BM_GenerateMillionPreLabels(benchmark::State& state)
{
    server::DemoSummary summary;
    for (auto _ : state)
        summary = generate();
    state.counters["pre_labels"] = double(summary.preLabels);
    state.counters["samples"] = double(summary.samples);
    state.counters["size_MB"] = folderMegabytes();
}
BENCHMARK(BM_GenerateMillionPreLabels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One logged-in session as the module's own log-in leaves it.
db::Database& session()
{
    static std::unique_ptr<db::Database> d = [] {
        ensureDatabase();
        auto db = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        const auto& s = settings();
        db->setParams({QStringLiteral("SERVER NAME=") + kFolder, QStringLiteral("USER NAME=") + s.userName,
                       QStringLiteral("PASSWORD=") + s.password});
        db::Query q;
        q.setText(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + s.rolePassword);
        q.execute();
        q.setText(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
        q.execute();
        return db;
    }();
    return *d;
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

// range(0): days up to the last one; range(1): 1 reads to the last row, 0 stops at the first.
void BM_Report(benchmark::State& state)
{
    session();
    const int days = int(state.range(0));
    const bool toLastRow = state.range(1) != 0;
    qint64 rows = 0;
    for (auto _ : state) {
        db::Query q;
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
}
BENCHMARK(BM_Report)
    ->ArgNames({"days", "to_last_row"})
    ->Args({7, 1})
    ->Args({7, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The plan SQLite makes of the report statement as the engine rewrites it.
void printPlan()
{
    ensureDatabase();
    const auto& model = db::sqlite::ServerModel::instance();
    const auto rewritten = db::sqlite::rewriteOracle(r212::reportStatementLines.join(QLatin1Char('\n')).toStdString(),
                                                     model, {{"data_inicial", db::ParamType::Date}, {"data_final", db::ParamType::Date}});
    server::DirectDatabase direct(kFolder, server::suiteSchemas());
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
        preLabelIndex = preLabelIndex || detail.startsWith(QStringLiteral("SEARCH p USING INDEX ix_pre_etiqueta_amostra"));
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
    QDir().mkpath(kFolder);
    benchmark::RunSpecifiedBenchmarks();
    printPlan();
    benchmark::Shutdown();
    return 0;
}
