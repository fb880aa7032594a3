// The pass-through driver over a million-row result of a private PostgreSQL cluster: the time to
// the first row, rows per second walking the result, and the peak memory of the walk.
#include "PeakMemory.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

constexpr int kRows = 1000000;
const char* const kStatement = "select id, label, weight, made from big";

// The cluster lives for the process: started on first use, stopped at exit.
struct Cluster {
    QString dir = QDir::temp().filePath(QStringLiteral("r212-bench-pg-%1").arg(QCoreApplication::applicationPid()));
    db::Database database{QStringLiteral("Data_Base"), QStringLiteral("ODBC")};
    bool up = false;

    Cluster()
    {
        up = script(QStringLiteral("start %1 54339 bench-only").arg(dir)) == 0;
        database.setParams({QStringLiteral("SERVER NAME=Driver=" PSQLODBC_LIBRARY ";Servername=%1;Port=54339;"
                                           "Database=postgres;UseDeclareFetch=1;Fetch=2048")
                                .arg(dir),
                            QStringLiteral("USER NAME=r212"), QStringLiteral("PASSWORD=bench-only")});
        if (!up)
            return;
        // A table, not a set-returning function, which the server would build whole first.
        db::Query make;
        make.setText(QStringLiteral(
            "create table big as select g as id, cast('label ' || g as varchar(20)) as label,"
            " g * 0.125 as weight, date '2024-01-01' + g % 366 as made from generate_series(1, %1) g")
                         .arg(kRows));
        make.execute();
    }
    ~Cluster()
    {
        database.close();
        script(QStringLiteral("stop %1").arg(dir));
    }
    static int script(const QString& arguments)
    {
        return std::system((QStringLiteral(PG_CLUSTER_SCRIPT " ") + arguments).toLocal8Bit().constData());
    }
};

Cluster& cluster()
{
    static Cluster c;
    return c;
}

bool ready(benchmark::State& state)
{
    if (!cluster().up)
        state.SkipWithError("cannot start the PostgreSQL cluster");
    return cluster().up;
}

void BM_OdbcFirstRow_1000000(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        db::Query q;
        q.setText(QLatin1String(kStatement));
        q.open();
        benchmark::DoNotOptimize(q.field(0).asInteger());
    }
}

// Walking one way, as a report does, every field read.
void BM_OdbcWalk_1000000(benchmark::State& state)
{
    if (!ready(state))
        return;
    benchsupport::resetPeakMemory();
    for (auto _ : state) {
        db::Query q;
        q.setText(QLatin1String(kStatement));
        q.setUniDirectional(true);
        q.open();
        int rows = 0;
        for (; !q.eof(); q.next()) {
            benchmark::DoNotOptimize(q.field(0).asInteger());
            benchmark::DoNotOptimize(q.field(1).asString());
            benchmark::DoNotOptimize(q.field(2).asFloat());
            benchmark::DoNotOptimize(q.field(3).asDateTime());
            ++rows;
        }
        if (rows != kRows) {
            state.SkipWithError("the walk did not read every row");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["rows_per_s"] = benchmark::Counter(double(state.iterations()) * kRows, benchmark::Counter::kIsRate);
    state.counters["peak_mb"] = benchsupport::peakMemoryMb();
}

} // namespace

BENCHMARK(BM_OdbcFirstRow_1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OdbcWalk_1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
