#pragma once
#include "DataReader.h"
#include "FormatSettings.h"
#include "Generator.h"
#include "PageSink.h"
#include "PageStore.h"
#include "PdfDevice.h"
#include "ScreenJob.h"
#include "Template.h"
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace report {

// A report as the forms use it: a template, a data pipeline and an output device chosen by
// name ("Screen", "printer", "PDFFile").
class Report {
public:
    Report();
    explicit Report(Template layout);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    Template& layout() { return layout_; }
    const Template& layout() const { return layout_; }

    // Not owned; null prints the report without rows.
    void setPipeline(DataReader* data) { data_ = data; }
    DataReader* pipeline() const { return data_; }

    const QString& deviceType() const { return deviceType_; }
    void setDeviceType(const QString& name) { deviceType_ = name; }
    // The file the "PDFFile" device writes.
    const QString& textFileName() const { return textFileName_; }
    void setTextFileName(const QString& name) { textFileName_ = name; }
    bool showPrintDialog() const { return showPrintDialog_; }
    void setShowPrintDialog(bool on) { showPrintDialog_ = on; }
    bool allowPrintToFile() const { return allowPrintToFile_; }
    void setAllowPrintToFile(bool on) { allowPrintToFile_ = on; }
    // The printer the "printer" device uses; empty for the default one.
    const QString& printerName() const { return printerName_; }
    void setPrinterName(const QString& name) { printerName_ = name; }

    // The viewer that the "Screen" device hands pages to (not owned).
    void setScreen(PageSink* sink) { screen_ = sink; }
    // Number and date settings; the locale in force at generation time when not set.
    void setFormatSettings(FormatSettings settings) { formats_ = std::move(settings); }
    FormatSettings formatSettings() const { return formats_ ? *formats_ : FormatSettings::fromLocale(); }
    // The printing date and time the pages and the PDF's metadata show; the moment of
    // generation when not set.
    void setPrintedAt(QDateTime at) { printedAt_ = std::move(at); }
    // Whether the file and printer devices make pages on a second thread while drawing them
    // (on by default); the output is the same either way.
    void setParallel(bool on) { parallel_ = on; }
    bool parallel() const { return parallel_; }

    // A summary made from the rows in the same pass as the pages (not owned); null for none.
    // The pages stay as they are; the summary is there to be read once a generation ends.
    void setSummary(ReportSummary* summary) { summary_ = summary; }
    ReportSummary* summary() const { return summary_; }

    // Runs at the start of every generation; may change the template (a logo, a caption).
    std::function<void(Report&)> beforePrint;

    // Sends the report to its device. "Screen" starts handing pages to the screen sink on the
    // event loop and returns at once; "printer" makes the pages and prints them after the
    // print dialog, when it is on; "PDFFile" writes textFileName(). Returns false only when the
    // print dialog was cancelled. Throws ReportError (and the data's own errors).
    bool print();

    // Runs beforePrint and returns a generator over the pipeline, for a viewer that drives the
    // generation itself.
    std::unique_ptr<Generator> createGenerator();
    // Prints pages already made (a viewer's print button) with this report's printer settings.
    bool printPages(PageStore& pages);
    // Writes pages already made (a viewer's export) to a PDF file, titled and bookmarked as the
    // "PDFFile" device writes it. Throws ReportError.
    void writePdfPages(PageStore& pages, const QString& fileName);
    // The running or last screen generation, or nullptr.
    ScreenJob* screenJob() const { return screenJob_.get(); }

private:
    GenerationOptions generationOptions() const;
    void writePdf();
    PdfInfo pdfInfo(const QDateTime& created) const;

    Template layout_;
    DataReader* data_ = nullptr;
    QString deviceType_ = QStringLiteral("Screen");
    QString textFileName_;
    bool showPrintDialog_ = true;
    bool allowPrintToFile_ = false;
    QString printerName_;
    PageSink* screen_ = nullptr;
    std::optional<FormatSettings> formats_;
    std::optional<QDateTime> printedAt_;
    bool parallel_ = true;
    ReportSummary* summary_ = nullptr;
    std::unique_ptr<ScreenJob> screenJob_;
};

} // namespace report
