#pragma once
#include "ReportParameters.h"
#include "SampleSummary.h"
#include "platform/db/Query.h"
#include "platform/report/QueryReader.h"
#include "platform/report/Report.h"
#include <QImage>
#include <functional>

namespace report {
class PageSink;
}

namespace r212 {

// Where a run sends the report: "Screen" (pages handed to `screen` as they are made),
// "printer" or "PDFFile" (written to `fileName`, the documents folder's Report.pdf when empty).
struct ReportOutput {
    QString deviceType = QStringLiteral("Screen");
    report::PageSink* screen = nullptr;
    QString fileName;
    bool showPrintDialog = true;
};

// Report R212 as its window drives it: the report query on Data_Base, the data pipeline over
// it and the report with its layout.
class R212Report {
public:
    R212Report();
    R212Report(const R212Report&) = delete;
    R212Report& operator=(const R212Report&) = delete;

    db::Query Q_Relatorio;
    report::QueryReader ppDBPipeline1;   // the report's fields, found in the query by name
    report::Report ppRelatorio;
    // Per product figures and control charts, made while the report reads its rows: a screen
    // run always makes it (the preview shows it on request); others when summary is attached to
    // ppRelatorio.
    SampleSummary summary;

    // Called as every generation starts (ppRelatorio's before-print event): where the window
    // puts the company logo into ppImage1.
    std::function<void(R212Report&)> beforePrint;

    report::Element& ppImage1();
    report::Element& ppchkSorteados();
    report::Element& ppChkSorteadosSemColeta();
    void setLogo(const QImage& logo);
    // Ticks the header's check boxes for the chosen kind of samples.
    void tickSampleBoxes(bool sorteados, bool sorteadosSemColeta);

    // Closes the query, binds the values and opens it again. Without rows, the header's filter
    // block shows the values' texts instead of the (absent) rows' ones.
    void open(const ReportParameters& values);
    // Opens the query with the values, ticks the check boxes to match them and sends the report
    // to the device. The query stays open (a screen run reads it while pages are made).
    // Returns false only when the print dialog was cancelled.
    bool run(const ReportParameters& values, const ReportOutput& output);

    // The default PDF file: Report.pdf in the user's documents folder.
    static QString defaultFileName();

private:
    report::Element& element(const QString& name);
    void showFilterTexts(const ReportParameters* values);
};

} // namespace r212
