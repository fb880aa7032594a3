// Engine costs: first-row latency by table size, full-scan throughput against raw SQLite, NUMBER's
// decimal SUM and arithmetic against SQLite's binary ones, regular expressions over a million
// rows, and the dialect rewriter's time on the report statement.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/dialect/OracleRewriter.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "reports/r212/ReportStatement.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <set>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kBigRows = 1000000;
const char* const kScanColumns = "select id, name, weight, made from ";

// One folder holding a table of a million rows and one of a hundred, made once per process, in
// the schema "rows" that the engine attaches at log-in (the file rows.db of the folder).
struct Fixture {
    QTemporaryDir dir;
    db::Database database{QStringLiteral("Data_Base")};
    QString file;

    Fixture()
    {
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=bench"),
                            QStringLiteral("PASSWORD=x")});
        file = dir.filePath(QStringLiteral("rows.db"));
        sqlite3* h = nullptr;
        sqlite3_open(file.toUtf8().constData(), &h);
        sqlite3_exec(h,
                     "create table big (id integer primary key, name text, weight real, made date);"
                     "create table small (id integer primary key, name text, weight real, made date);"
                     "with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000000)"
                     " insert into big select x, 'label ' || x, x * 0.125, 20400 + x / 1000.0 from c;"
                     "insert into small select * from big where id <= 100;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(h);
        db::sqlite::ServerModel::instance().addSchema(QStringLiteral("rows"));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void firstRow(benchmark::State& state, const char* table)
{
    fixture();
    const QString sql = QLatin1String(kScanColumns) + QStringLiteral("rows.") + QLatin1String(table);
    for (auto _ : state) {
        db::Query q;
        q.setText(sql);
        q.open();
        benchmark::DoNotOptimize(q.field(0).asInteger());
    }
}

void BM_FirstRow_100(benchmark::State& state) { firstRow(state, "small"); }
void BM_FirstRow_1000000(benchmark::State& state) { firstRow(state, "big"); }

// Every row of the big table through Query, reading each field as a report does; the rows
// read in `rows`. Unidirectional, as the report's query and the exports read; otherwise kept
// for moving back, as under a grid.
double scanWithQuery(int& rows, bool uniDirectional)
{
    const Clock::time_point start = Clock::now();
    db::Query q;
    q.setText(QLatin1String(kScanColumns) + QStringLiteral("rows.big"));
    q.setUniDirectional(uniDirectional);
    q.open();
    double sum = 0;
    rows = 0;
    for (; !q.eof(); q.next()) {
        benchmark::DoNotOptimize(q.field(0).asInteger());
        benchmark::DoNotOptimize(q.field(1).asVariant());
        sum += q.field(2).asFloat();
        benchmark::DoNotOptimize(q.field(3).asDateTime());
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    return secondsSince(start);
}

// The same statement in a plain loop over the SQLite C API, every column read once.
double scanWithSqlite(sqlite3* h)
{
    const Clock::time_point start = Clock::now();
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string(kScanColumns) + "big";
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
        sum += sqlite3_column_double(st, 2);
        benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return secondsSince(start);
}

void setRowRates(benchmark::State& state, double querySeconds, double sqliteSeconds)
{
    const double rows = double(state.iterations()) * kBigRows;
    state.counters["query_rows_per_s"] = rows / querySeconds;
    state.counters["sqlite_rows_per_s"] = rows / sqliteSeconds;
    // Query's rate over the plain loop's: 1 is as fast as SQLite itself.
    state.counters["query_vs_sqlite"] = sqliteSeconds / querySeconds;
}

// Both scans in each iteration, so that the ratio compares runs made under the same load.
void fullScan(benchmark::State& state, bool uniDirectional)
{
    fixture();
    sqlite3* h = nullptr;
    sqlite3_open_v2(fixture().file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    double querySeconds = 0;
    double sqliteSeconds = 0;
    for (auto _ : state) {
        int rows = 0;
        querySeconds += scanWithQuery(rows, uniDirectional);
        if (rows != kBigRows) {
            state.SkipWithError("the query did not read every row");
            break;
        }
        state.PauseTiming();
        sqliteSeconds += scanWithSqlite(h);
        state.ResumeTiming();
    }
    sqlite3_close(h);
    state.SetItemsProcessed(state.iterations() * kBigRows);
    setRowRates(state, querySeconds, sqliteSeconds);
}

void BM_FullScan_QueryVsSqlite(benchmark::State& state) { fullScan(state, true); }
void BM_FullScanKeepingRows_QueryVsSqlite(benchmark::State& state) { fullScan(state, false); }

// A sum of every row's value and of a product and difference of it, as decimals through the
// engine (ORA_ADD, ORA_MUL, the decimal SUM) and as SQLite's binary built-ins.
const char* const kSumColumns = "select sum(weight), sum(weight * 3 - id) from ";

double sumWithQuery()
{
    const Clock::time_point start = Clock::now();
    db::Query q;
    q.setText(QLatin1String(kSumColumns) + QStringLiteral("rows.big"));
    q.open();
    benchmark::DoNotOptimize(q.field(0).asFloat() + q.field(1).asFloat());
    return secondsSince(start);
}

double sumWithSqlite(sqlite3* h)
{
    const Clock::time_point start = Clock::now();
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string(kSumColumns) + "big";
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        benchmark::DoNotOptimize(sqlite3_column_double(st, 0) + sqlite3_column_double(st, 1));
    sqlite3_finalize(st);
    return secondsSince(start);
}

void BM_DecimalSum_QueryVsSqlite(benchmark::State& state)
{
    fixture();
    sqlite3* h = nullptr;
    sqlite3_open_v2(fixture().file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    double querySeconds = 0;
    double sqliteSeconds = 0;
    for (auto _ : state) {
        querySeconds += sumWithQuery();
        state.PauseTiming();
        sqliteSeconds += sumWithSqlite(h);
        state.ResumeTiming();
    }
    sqlite3_close(h);
    state.SetItemsProcessed(state.iterations() * kBigRows);
    setRowRates(state, querySeconds, sqliteSeconds);
}

// A million rows filtered by a regular expression (compiled once for the statement) and, for
// the measure, by LIKE; the counter "like_seconds" is the LIKE scan's time.
double countWith(const QString& condition)
{
    const Clock::time_point start = Clock::now();
    db::Query q;
    q.setText(QStringLiteral("select count(*) from rows.big where ") + condition);
    q.open();
    benchmark::DoNotOptimize(q.field(0).asInteger());
    return secondsSince(start);
}

void BM_RegexpLikeScan(benchmark::State& state)
{
    fixture();
    double likeSeconds = 0;
    for (auto _ : state) {
        countWith(QStringLiteral("regexp_like(name, '^label [0-9]*7$')"));
        state.PauseTiming();
        likeSeconds += countWith(QStringLiteral("name like 'label %7'"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBigRows);
    state.counters["like_seconds"] = benchmark::Counter(likeSeconds / double(state.iterations()));
}

// REGEXP_REPLACE with a back reference on every row.
void BM_RegexpReplaceScan(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        countWith(QStringLiteral("regexp_replace(name, '([a-z]+) ([0-9]+)', '\\2-\\1') is not null"));
    state.SetItemsProcessed(state.iterations() * kBigRows);
}

// The report statement through the dialect rewriter, as the embedded driver sends it.
void BM_RewriteReportStatement(benchmark::State& state)
{
    db::sqlite::ServerModel model;
    model.addFunction(QStringLiteral("ZEPRA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE"), 4,
                      [](db::sqlite::ServerSession&, const std::vector<QVariant>&) { return QVariant(); });
    const QByteArray sql = r212::reportStatementLines.join(QLatin1Char('\n')).toUtf8();
    const db::sqlite::BindTypes dateBinds{{"data_inicial", db::ParamType::Date}, {"data_final", db::ParamType::Date}};
    // The suite names its DATE columns data_*; the driver asks SQLite, which costs about the same.
    const db::sqlite::DeclaredType declared = [](const db::sqlite::RewrittenSql::Origin& column) {
        const QString name = QString::fromStdString(column.column);
        return std::string(name.startsWith(QLatin1String("data_"), Qt::CaseInsensitive) ? "DATE" : "NUMBER");
    };
    for (auto _ : state) {
        const db::sqlite::RewrittenSql rw =
            db::sqlite::rewriteOracle(std::string_view(sql.constData(), size_t(sql.size())), model, dateBinds, declared);
        benchmark::DoNotOptimize(rw.statements.data());
    }
    state.SetBytesProcessed(state.iterations() * sql.size());
}

} // namespace

BENCHMARK(BM_FirstRow_100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstRow_1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScan_QueryVsSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullScanKeepingRows_QueryVsSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecimalSum_QueryVsSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegexpLikeScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegexpReplaceScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RewriteReportStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
