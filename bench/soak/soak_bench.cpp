// A shift's use in one process, as plant staff keep the program open: the preview opened and
// closed 500 times, 200 exports (workbooks and PDFs) and 200 word searches. Reports the resident
// memory and the open file descriptors before and after; the goal is less than 10 MB of growth
// and no descriptor left open. Run with QT_QPA_PLATFORM=offscreen (the default here).
// What grows with the previews is Qt's pixmap cache (10 MB at most by default), filled by the
// style's pictures of each new window's widgets: it levels off after about 700 previews.
#include "BenchDatabase.h"
#include "platform/db/Query.h"
#include "platform/report/viewer/Viewer.h"
#include "platform/ui/Abort.h"
#include "printing/PreviewSampleReport.h"
#include "printing/SpreadsheetExport.h"
#include "printing/U_Preview.h"
#include "search/C_PesquisaGlobal5.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Resident memory now, in megabytes (VmRSS).
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The file descriptors open now.
int openFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// Lets the event loop run what closed windows left for it (deferred deletes among them).
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct Fixture : benchsupport::BenchDatabase {
    Fixture()
    {
        run(QStringLiteral("create table amostra (codigo number, descricao varchar2(40), peso number, coleta date)"));
        run(QStringLiteral("insert into amostra select n, 'Produto ' || n, n * 0.125, "
                           "case when mod(n, 3) = 0 then null else to_date('2026-12-15', 'yyyy-mm-dd') end from (")
            + millionNumbers() + QStringLiteral(") where n <= 2000"));
    }
};

void openAndClosePreview(printingtest::SampleReport& sample)
{
    auto* preview = new TF_Preview();
    QObject::connect(preview->ppViewer1, &report::Viewer::pagePainted, preview,
                     [preview](int) { QTimer::singleShot(0, preview, [preview] { preview->B_SairClick(); }); });
    QTimer::singleShot(20000, preview, [preview] { preview->B_SairClick(); });   // never hang the run
    preview->Execute(sample.report());
    preview->release();
}

// The offscreen platform says so at every window shown; 500 previews would bury the figures.
QtMessageHandler previousHandler = nullptr;

void quietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void BM_DayOfUse(benchmark::State& state)
{
    previousHandler = qInstallMessageHandler(quietSizeHints);
    Fixture database;
    printingtest::SampleReport sample(5);
    db::Query rows;
    rows.setText(QStringLiteral("select codigo, descricao, peso, coleta from amostra order by codigo"));
    rows.open();
    TF_PesquisaGlobal5 search;
    const QString searchSql = QStringLiteral("select codigo \"Código\", descricao \"Descrição\" from amostra");
    const QString workbook = QDir(database.dir.path()).filePath(QStringLiteral("soak.xlsx"));
    const QString pdf = QDir(database.dir.path()).filePath(QStringLiteral("soak.pdf"));

    // One of each first: what a first use loads once (fonts, plug-ins, caches) is no growth.
    openAndClosePreview(sample);
    settle();
    const double memoryBefore = residentMb();
    const int filesBefore = openFiles();

    double afterPreviews = 0, afterExports = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            openAndClosePreview(sample);
        settle();
        afterPreviews = residentMb();
        for (int i = 0; i < 200; ++i) {
            if (i % 2 == 0) {
                printing::WorkbookComponent xls;
                printing::writeWorkbookTypedByField(rows, workbook, xls, nullptr);
            } else {
                sample.report().setDeviceType(QStringLiteral("PDFFile"));
                sample.report().setTextFileName(pdf);
                sample.report().setShowPrintDialog(false);
                sample.report().print();
                sample.report().setDeviceType(QStringLiteral("Screen"));
            }
        }
        afterExports = residentMb();
        for (int i = 0; i < 200; ++i) {
            QTimer::singleShot(0, &search, [&, i] {
                search.Word_Search->setText(QStringLiteral("Produto %1").arg(i % 2 ? i : 2000 + i));   // some find none
                try {
                    search.B_LocalizaClick();
                } catch (const ui::Abort&) {
                    // more than one row matched: the dialog stays open, as in use
                }
                search.B_CancelaClick();
            });
            benchmark::DoNotOptimize(search.Open(searchSql, 1, 2, 1, pgWordSearch, QString()));
        }
        settle();
    }

    const double memoryAfter = residentMb();
    const int filesAfter = openFiles();
    state.counters["rss_start_MB"] = memoryBefore;
    state.counters["rss_after_previews_MB"] = afterPreviews;
    state.counters["rss_after_exports_MB"] = afterExports;
    state.counters["rss_end_MB"] = memoryAfter;
    state.counters["rss_growth_MB"] = memoryAfter - memoryBefore;
    state.counters["fds_start"] = filesBefore;
    state.counters["fds_end"] = filesAfter;
    // 1 when the goal is met: less than 10 MB more and no descriptor left open.
    state.counters["goal_met"] = memoryAfter - memoryBefore < 10.0 && filesAfter <= filesBefore ? 1 : 0;
}

BENCHMARK(BM_DayOfUse)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
