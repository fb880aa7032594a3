// The spreadsheet export of the export dialog over a long query: cells written a second and the
// process's peak memory, for 100,000 and 1,000,000 rows of ten columns (numbers, texts, dates)
// from the embedded database. The memory must not grow with the rows.
#include "BenchDatabase.h"
#include "PeakMemory.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogScript.h"
#include "printing/C_Print_Form5.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Fixture : benchsupport::BenchDatabase {
    Fixture()
    {
        run(QStringLiteral(
            "create table etiqueta (n number, lote varchar2(20), produto varchar2(40), peso_liquido number, "
            "peso_bruto number, caixa number, criada date, coletada date, usuario varchar2(20), situacao varchar2(1))"));
        run(QStringLiteral(
            "insert into etiqueta select n, 'L' || (n / 1000), 'Produto ' || (n - (n / 500) * 500), n * 0.125, "
            "n * 0.13, n / 40, to_date('01/01/2026', 'dd/mm/yyyy') + n / 86400, null, 'operador', 'A' from (")
            + millionNumbers() + QLatin1Char(')'));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ExportarExcel2(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString path = QDir(f.dir.path()).filePath(QStringLiteral("export.xlsx"));
    TF_Print_Form5 form;
    double peak = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db::Query query;
        query.setText(QStringLiteral("select * from etiqueta where n <= %1").arg(state.range(0)));
        query.open();
        ui::DialogScript answers;
        answers.answer(ui::Answer::button(ui::Button::No));   // do not open the sheet
        benchsupport::resetPeakMemory();
        state.ResumeTiming();
        form.exportar_excel2(query, path);
        state.PauseTiming();
        peak = std::max(peak, benchsupport::peakMemoryMb());
        bytes = QFileInfo(path).size();
        if (answers.shown().size() != 1 || bytes == 0)
            state.SkipWithError("the export did not complete");
        state.ResumeTiming();
    }
    const double cells = double(state.range(0)) * 10;
    state.counters["cells_per_second"] = benchmark::Counter(cells * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_mb"] = peak;
    state.counters["file_mb"] = double(bytes) / (1024 * 1024);
}

} // namespace

BENCHMARK(BM_ExportarExcel2)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
