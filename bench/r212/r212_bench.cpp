// Report R212 at 1,000 to 1,000,000 rows: to PDF as the PDFFile device runs it (pages streamed
// to the file, generation and drawing on two threads, and on one for comparison), as
// zepra-report writes it with and without the summary, generation
// alone, the PDF device alone on pages made beforehand, the time until the screen device
// receives page 1, and the whole report through the preview and through the printer device.
#include "PeakMemory.h"
#include "SyntheticSamples.h"
#include "platform/report/Generator.h"
#include "platform/report/PageSink.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/viewer/Viewer.h"
#include "platform/report/Report.h"
#include "reports/r212/ReportLayout.h"
#include "reports/r212/SampleSummary.h"
#include "reports/r212/SummaryLayout.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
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

// The page count a PDF file declares in its page tree (the last "/Count" of a "/Pages" node).
int pageCountOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray all = f.readAll();
    const qsizetype at = all.lastIndexOf("/Type /Pages /Count ");
    return at < 0 ? 0 : all.mid(at + 20, 12).split(' ').front().toInt();
}

// Whole run: rows read, pages laid out and written, through the report's PDFFile device.
// Argument 2 is 1 for two threads (the device's default), 0 for one.
void BM_R212ToPdf(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    r212bench::SyntheticSamples data(rows);
    double pages = 0, bytes = 0, peak = 0;
    for (auto _ : state) {
        report::Report r(r212::reportLayout());
        r.setPipeline(&data);
        r.setFormatSettings(options().formats);
        r.setPrintedAt(options().printedAt);
        r.setParallel(state.range(1) != 0);
        r.setDeviceType(QStringLiteral("PDFFile"));
        r.setTextFileName(pdfPath());
        resetPeakMemory();
        r.print();
        peak = std::max(peak, peakMemoryMb());
        bytes = static_cast<double>(QFileInfo(pdfPath()).size());
        pages = static_cast<double>(pageCountOf(pdfPath()));
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["pages"] = pages;
    state.counters["rows_per_s"] = benchmark::Counter(rows * runs, benchmark::Counter::kIsRate);
    state.counters["pages_per_s"] = benchmark::Counter(pages * runs, benchmark::Counter::kIsRate);
    state.counters["bytes_per_page"] = bytes / pages;
    state.counters["peak_mb"] = peak;
}

// zepra-report's way to a PDF (pages written as made, on one thread), with the summary off (0)
// or on (1): figures made from the rows in the same pass, its pages appended.
void BM_R212SummaryToPdf(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool on = state.range(1) != 0;
    r212bench::SyntheticSamples data(rows);
    double pages = 0, peak = 0;
    for (auto _ : state) {
        report::Report r(r212::reportLayout());
        r.setPipeline(&data);
        r.setFormatSettings(options().formats);
        r.setPrintedAt(options().printedAt);
        r212::SampleSummary summary;
        r.setSummary(on ? &summary : nullptr);
        resetPeakMemory();
        auto generator = r.createGenerator();
        report::PdfDevice pdf(pdfPath(), report::PdfInfo{QStringLiteral("R212"), QStringLiteral("R212"), options().printedAt});
        int made = 0;
        while (const report::PagePtr page = generator->next()) {
            pdf.addPage(*page);
            ++made;
        }
        if (on)
            for (const report::PagePtr& page : r212::summaryPages(summary, {made + 1, options().printedAt, options().formats}))
                pdf.addPage(*page);
        pdf.finish();
        peak = std::max(peak, peakMemoryMb());
        pages = pdf.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["rows_per_s"] =
        benchmark::Counter(rows * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_mb"] = peak;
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

// The preview's and printer's page store alone: pages made beforehand written to it, then every
// page read back, with the bytes it takes on disk.
void BM_PageStoreOnly(benchmark::State& state)
{
    r212bench::SyntheticSamples data(static_cast<int>(state.range(0)));
    report::Generator generator(r212::reportLayout(), &data, options());
    const auto& made = generator.run();
    double bytes = 0;
    for (auto _ : state) {
        report::PageStore store;
        for (const report::PagePtr& page : made)
            store.add(page);
        for (int n = 1; n <= store.count(); ++n)
            benchmark::DoNotOptimize(store.page(n));
        bytes = static_cast<double>(store.storedBytes());
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(made.size()) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["stored_bytes_per_page"] = bytes / static_cast<double>(made.size());
}

// Generation alone, every page made and dropped.
void BM_GenerateOnly(benchmark::State& state)
{
    r212bench::SyntheticSamples data(static_cast<int>(state.range(0)));
    const report::Template layout = r212::reportLayout();
    double pages = 0;
    for (auto _ : state) {
        report::Generator generator(layout, &data, options());
        while (generator.next()) {
        }
        pages = generator.pagesMade();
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

// Every page made into a shown preview window, as a user who waits for "Página 1 de N" sees it;
// peak memory is what the preview holds.
void BM_R212ToPreview(benchmark::State& state)
{
    r212bench::SyntheticSamples data(static_cast<int>(state.range(0)));
    double pages = 0, peak = 0;
    for (auto _ : state) {
        report::Report r(r212::reportLayout());
        r.setPipeline(&data);
        r.setFormatSettings(options().formats);
        r.setPrintedAt(options().printedAt);
        report::Viewer viewer;
        viewer.resize(1000, 800);
        viewer.show();
        viewer.setReport(&r);
        resetPeakMemory();
        viewer.generate();
        while (!viewer.complete())
            QCoreApplication::processEvents();
        viewer.lastPage();
        QCoreApplication::processEvents();
        peak = std::max(peak, peakMemoryMb());
        pages = viewer.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] =
        benchmark::Counter(pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_mb"] = peak;
}

// The printer device, printing to a PDF file through Qt's print engine (no printer here).
void BM_R212ToPrinter(benchmark::State& state)
{
    r212bench::SyntheticSamples data(static_cast<int>(state.range(0)));
    const QString file = pdfPath() + QStringLiteral(".printed.pdf");
    report::setPrintDialogHandler([&](QPrinter& printer, const report::PrintOptions&, int) {
        printer.setOutputFileName(file);
        return true;
    });
    double peak = 0;
    for (auto _ : state) {
        report::Report r(r212::reportLayout());
        r.setPipeline(&data);
        r.setFormatSettings(options().formats);
        r.setPrintedAt(options().printedAt);
        r.setDeviceType(QStringLiteral("printer"));
        r.setAllowPrintToFile(true);
        resetPeakMemory();
        r.print();
        peak = std::max(peak, peakMemoryMb());
    }
    report::setPrintDialogHandler({});
    state.counters["peak_mb"] = peak;
}

} // namespace

BENCHMARK(BM_R212ToPdf)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {1, 0}})
    ->ArgNames({"rows", "parallel"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_R212SummaryToPdf)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->ArgNames({"rows", "summary"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_GenerateOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PageStoreOnly)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PdfDeviceOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FirstPageToScreen)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_R212ToPreview)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_R212ToPrinter)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
