#include "Report.h"
#include "DeviceType.h"
#include "PageStream.h"
#include "PdfDevice.h"
#include "PrinterDevice.h"
#include "ReportError.h"

namespace report {

Report::Report() = default;
Report::Report(Template layout) : layout_(std::move(layout)) {}
Report::~Report() = default;

GenerationOptions Report::generationOptions() const
{
    GenerationOptions options;
    if (formats_)
        options.formats = *formats_;
    if (printedAt_)
        options.printedAt = *printedAt_;
    options.observer = summary_;
    return options;
}

std::unique_ptr<Generator> Report::createGenerator()
{
    if (beforePrint)
        beforePrint(*this);
    return std::make_unique<Generator>(layout_, data_, generationOptions());
}

void Report::writePdf()
{
    if (textFileName_.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o nome do arquivo PDF."));
    if (beforePrint)
        beforePrint(*this);
    const GenerationOptions options = generationOptions();
    Generator generator(layout_, data_, options);
    PdfDevice pdf(textFileName_, pdfInfo(options.printedAt));
    streamPages(generator, parallel_, [&](const PagePtr& page) { pdf.addPage(*page); });
    pdf.finish();
}

PdfInfo Report::pdfInfo(const QDateTime& created) const
{
    return PdfInfo{layout_.title.isEmpty() ? layout_.documentName : layout_.title, layout_.creator, created};
}

void Report::writePdfPages(PageStore& pages, const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o nome do arquivo PDF."));
    PdfDevice pdf(fileName, pdfInfo(printedAt_.value_or(QDateTime())));
    for (int number = 1; number <= pages.count(); ++number)
        pdf.addPage(*pages.page(number));
    pdf.finish();
}

bool Report::printPages(PageStore& pages)
{
    return PrinterDevice::print(pages, PrintOptions{showPrintDialog_, allowPrintToFile_, layout_.documentName,
                                                    layout_.page.margins, printerName_});
}

bool Report::print()
{
    const std::optional<DeviceType> device = deviceTypeFromName(deviceType_);
    if (!device)
        throw ReportError(QStringLiteral("Dispositivo de impressão desconhecido: \"%1\".").arg(deviceType_));
    switch (*device) {
    case DeviceType::Screen: {
        if (!screen_)
            throw ReportError(QStringLiteral("Nenhuma janela de visualização está ligada ao relatório."));
        auto job = std::make_unique<ScreenJob>(createGenerator(), *screen_);
        if (screenJob_) {
            // The old job may be the caller (a sink asking again from a callback): it goes
            // once control is back in the event loop.
            screenJob_->cancel();
            screenJob_.release()->deleteLater();
        }
        screenJob_ = std::move(job);
        screenJob_->start();
        return true;
    }
    case DeviceType::Printer: {
        // The print dialog needs the page count first: pages wait in a store, not in memory.
        auto generator = createGenerator();
        PageStore pages;
        streamPages(*generator, parallel_, [&](const PagePtr& page) { pages.add(page); });
        return printPages(pages);
    }
    case DeviceType::PdfFile: {
        writePdf();
        return true;
    }
    }
    return false;
}

} // namespace report
