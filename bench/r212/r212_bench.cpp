// Report R212 at 1,000, 10,000 and 100,000 rows: to PDF (whole run, generation alone, the PDF
// device alone on the same pages) and the time until the screen device receives page 1.
#include "PeakMemory.h"
#include "SyntheticSamples.h"
#include "platform/report/Generator.h"
#include "platform/report/PageSink.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "reports/r212/ReportLayout.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>

namespace {

report::GenerationOptions options()
{
    report::GenerationOptions o;
    o.formats = report::FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    o.printedAt = QDateTime(QDate(2024, 3, 16), QTime(14, 35, 12));
    return o;
}

using benchsupport::peakMemoryMb;
using benchsupport::resetPeakMemory;

QString pdfPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("r212.pdf"));
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Whole run: rows read, pages laid out and written.
void BM_R212ToPdf(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    r212bench::SyntheticSamples data(rows);
    const report::Template layout = r212::reportLayout();
    double pages = 0, bytes = 0, generation = 0, writing = 0, peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const auto start = std::chrono::steady_clock::now();
        report::Generator generator(layout, &data, options());
        const auto& made = generator.run();
        generation += seconds(start);
        const auto written = std::chrono::steady_clock::now();
        report::PdfDevice::write(made, pdfPath(), layout.documentName);
        writing += seconds(written);
        peak = std::max(peak, peakMemoryMb());
        pages = static_cast<double>(made.size());
        bytes = static_cast<double>(QFileInfo(pdfPath()).size());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["pages"] = pages;
    state.counters["rows_per_s"] = benchmark::Counter(rows * runs, benchmark::Counter::kIsRate);
    state.counters["pages_per_s"] = benchmark::Counter(pages * runs, benchmark::Counter::kIsRate);
    state.counters["bytes_per_page"] = bytes / pages;
    state.counters["peak_mb"] = peak;
    state.counters["engine_share"] = generation / (generation + writing);
}

// The PDF device alone, drawing display lists made beforehand: the device's share of a run.
void BM_PdfDeviceOnly(benchmark::State& state)
{
    r212bench::SyntheticSamples data(static_cast<int>(state.range(0)));
    report::Generator generator(r212::reportLayout(), &data, options());
    const auto& made = generator.run();
    for (auto _ : state)
        report::PdfDevice::write(made, pdfPath(), QStringLiteral("Report"));
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(made.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// Generation alone, every page made and held.
void BM_GenerateOnly(benchmark::State& state)
{
    r212bench::SyntheticSamples data(static_cast<int>(state.range(0)));
    const report::Template layout = r212::reportLayout();
    double pages = 0;
    for (auto _ : state) {
        report::Generator generator(layout, &data, options());
        pages = static_cast<double>(generator.run().size());
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

class FirstPage : public report::PageSink {
public:
    void pageAdded(const report::PagePtr&) override
    {
        if (!seen) {
            seen = true;
            elapsed = timer.nsecsElapsed() / 1e6;
        }
    }
    void statusChanged(const QString&) override {}
    void finished(int) override {}
    void failed(std::exception_ptr) override { seen = true; }

    QElapsedTimer timer;
    bool seen = false;
    double elapsed = 0;
};

// From the print call to page 1 in the viewer's hands, through the event loop as a preview
// runs it. The rest of the report is not made.
void BM_FirstPageToScreen(benchmark::State& state)
{
    r212bench::SyntheticSamples data(static_cast<int>(state.range(0)));
    double worst = 0;
    for (auto _ : state) {
        report::Report r(r212::reportLayout());
        r.setPipeline(&data);
        r.setFormatSettings(options().formats);
        FirstPage sink;
        r.setScreen(&sink);
        r.setDeviceType(QStringLiteral("Screen"));
        sink.timer.start();
        r.print();
        while (!sink.seen)
            QCoreApplication::processEvents();
        r.screenJob()->cancel();
        worst = std::max(worst, sink.elapsed);
        state.SetIterationTime(sink.elapsed / 1000.0);
    }
    state.counters["first_page_ms_worst"] = worst;
}

} // namespace

BENCHMARK(BM_R212ToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_GenerateOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PdfDeviceOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FirstPageToScreen)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();
