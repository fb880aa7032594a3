// Engine costs: first-row latency by table size, full-scan throughput against raw SQLite.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// One folder holding a main-schema table of a million rows, made once per process.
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
        db::Query attach;
        attach.setText(QStringLiteral("attach database '%1' as rows").arg(file));
        attach.execute();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void firstRow(benchmark::State& state, const char* table)
{
    fixture();
    const QString sql = QStringLiteral("select id, name, weight, made from rows.%1").arg(QLatin1String(table));
    for (auto _ : state) {
        db::Query q;
        q.setText(sql);
        q.open();
        benchmark::DoNotOptimize(q.field(0).asInteger());
    }
}

void BM_FirstRow_100(benchmark::State& state) { firstRow(state, "small"); }
void BM_FirstRow_1000000(benchmark::State& state) { firstRow(state, "big"); }

void BM_FullScan_Query(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        db::Query q;
        q.setText(QStringLiteral("select id, name, weight, made from rows.big"));
        q.open();
        double sum = 0;
        for (; !q.eof(); q.next())
            sum += q.field(2).asFloat();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void BM_FullScan_RawSqlite(benchmark::State& state)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(fixture().file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "select id, name, weight, made from big", -1, &st, nullptr);
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Read every column as the engine does, so the comparison is fair.
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            sum += sqlite3_column_double(st, 2);
            benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(h);
    state.SetItemsProcessed(state.iterations() * 1000000);
}

} // namespace

BENCHMARK(BM_FirstRow_100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstRow_1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScan_Query)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullScan_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
