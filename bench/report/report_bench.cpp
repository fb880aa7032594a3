// Time to lay out pages into display lists, and to write them as a PDF file.
#include "ReportTestSupport.h"
#include "platform/report/Generator.h"
#include "platform/report/PdfDevice.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace report;

// Three lots of twenty rows fill an A4 page of the sample layout.
MemoryReader rowsForPages(int pages) { return test::sampleRows(pages * 3, 20); }

void generatePages(benchmark::State& state)
{
    const int wanted = static_cast<int>(state.range(0));
    const Template layout = test::sampleLayout();
    MemoryReader rows = rowsForPages(wanted);
    size_t pages = 0, items = 0;
    for (auto _ : state) {
        Generator generator(layout, &rows, {test::brazilian(), test::printedAt()});
        const auto& made = generator.run();
        pages = made.size();
        items = 0;
        for (const PagePtr& p : made)
            items += p->items.size();
        benchmark::DoNotOptimize(made.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["items/page"] = static_cast<double>(items) / static_cast<double>(pages);
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(generatePages)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void writePdf(benchmark::State& state)
{
    const int wanted = static_cast<int>(state.range(0));
    MemoryReader rows = rowsForPages(wanted);
    Generator generator(test::sampleLayout(), &rows, {test::brazilian(), test::printedAt()});
    const std::vector<PagePtr> pages = generator.run();
    QTemporaryDir dir;
    const QString file = dir.filePath("bench.pdf");
    for (auto _ : state)
        PdfDevice::write(pages, file, "bench");
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages.size()) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(writePdf)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
