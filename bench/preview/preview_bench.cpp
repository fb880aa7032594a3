// Preview latency: from Execute to the first page painted on screen, for a short and a long
// report. Generation runs a page per turn of the event loop, so the long report must cost no
// more than the short one before its first page shows.
#include "printing/PreviewSampleReport.h"
#include "platform/report/viewer/Viewer.h"
#include "printing/U_Preview.h"
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

printingtest::SampleReport& sample(int pages)
{
    // Made once per size: building the rows is the caller's business, not the preview's.
    static std::map<int, std::unique_ptr<printingtest::SampleReport>> made;
    auto& slot = made[pages];
    if (!slot)
        slot = std::make_unique<printingtest::SampleReport>(pages);
    return *slot;
}

void BM_ExecuteToFirstPagePainted(benchmark::State& state)
{
    printingtest::SampleReport& report = sample(static_cast<int>(state.range(0)));
    int pagesMade = 0;
    for (auto _ : state) {
        TF_Preview preview;
        double seconds = -1;
        QElapsedTimer clock;
        QObject::connect(preview.ppViewer1, &report::Viewer::pagePainted, &preview, [&](int) {
            if (seconds >= 0)
                return;
            seconds = clock.nsecsElapsed() / 1e9;
            pagesMade = preview.ppViewer1->pageCount();
            QTimer::singleShot(0, &preview, [&preview] { preview.B_SairClick(); });
        });
        // A window that never paints would hang the run.
        QTimer::singleShot(20000, &preview, [&preview] { preview.B_SairClick(); });
        clock.start();
        preview.Execute(report.report());
        if (seconds < 0) {
            state.SkipWithError("no page was painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["pages_made_at_first_paint"] = pagesMade;
}

BENCHMARK(BM_ExecuteToFirstPagePainted)->Arg(10)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
