#include "PrinterDevice.h"
#include "PageLayoutOf.h"
#include "PageRenderer.h"
#include "ReportError.h"
#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cups/cups.h>

namespace report {
namespace {

PrintDialogHandler& handler()
{
    static PrintDialogHandler h;
    return h;
}

bool systemPrintDialog(QPrinter& printer, const PrintOptions& options, int pageCount)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw ReportError(QStringLiteral("O diálogo de impressão precisa de uma aplicação com janelas."));
    QPrintDialog dialog(&printer);
    dialog.setMinMax(1, pageCount);
    QAbstractPrintDialog::PrintDialogOptions flags = QAbstractPrintDialog::PrintPageRange
                                                   | QAbstractPrintDialog::PrintShowPageSize;
    if (options.allowPrintToFile)
        flags |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(flags);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

QString printerNotFound(const QString& name) { return QStringLiteral("Impressora não encontrada: \"%1\".").arg(name); }

void setPrintDialogHandler(PrintDialogHandler h) { handler() = std::move(h); }

QString printerRefusal(const QString& name)
{
    // The print system's own view of the queue: Qt submits a job to a stopped or rejecting queue
    // without a word, and the pages would wait there unseen or be dropped.
    const QByteArray queue = name.toLocal8Bit();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.isEmpty() ? nullptr : queue.constData(), nullptr);
    if (!dest)
        return {};
    const QString shown = name.isEmpty() ? QString::fromLocal8Bit(dest->name) : name;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* reason = cupsGetOption("printer-state-message", dest->num_options, dest->options);
    const QString why = reason && *reason ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(reason)) : QString();
    QString refusal;
    if (accepting && qstrcmp(accepting, "false") == 0)
        refusal = QStringLiteral("A impressora \"%1\" não está aceitando trabalhos%2: nada foi impresso.").arg(shown, why);
    else if (state && qstrcmp(state, "5") == 0)
        refusal = QStringLiteral("A impressora \"%1\" está parada%2: nada foi impresso.").arg(shown, why);
    cupsFreeDests(1, dest);
    return refusal;
}

bool printerExists(const QString& name)
{
    if (name.isEmpty())
        return !QPrinterInfo::defaultPrinterName().isEmpty();
    return !QPrinterInfo::printerInfo(name).isNull();
}

bool PrinterDevice::print(PageStore& pages, const PrintOptions& options)
{
    if (pages.empty())
        throw ReportError(QStringLiteral("O relatório não tem páginas para imprimir."));
    const int count = pages.count();

    QPrinter printer(QPrinter::HighResolution);
    if (!options.printerName.isEmpty()) {
        if (!printerExists(options.printerName))
            throw ReportError(printerNotFound(options.printerName));
        printer.setPrinterName(options.printerName);
        if (!printer.isValid())
            throw ReportError(printerNotFound(options.printerName));
    }
    printer.setDocName(options.documentName);
    printer.setPageLayout(pageLayoutOf(*pages.page(1), options.margins));
    printer.setFromTo(0, 0);
    if (options.showDialog) {
        const bool accepted = handler() ? handler()(printer, options, count) : systemPrintDialog(printer, options, count);
        if (!accepted)
            return false;
    }
    if (!options.allowPrintToFile && !printer.outputFileName().isEmpty())
        throw ReportError(QStringLiteral("Este relatório não pode ser impresso em arquivo."));
    if (printer.outputFileName().isEmpty())
        if (const QString refusal = printerRefusal(printer.printerName()); !refusal.isEmpty())
            throw ReportError(refusal);

    int first = 1, last = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());

    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão."));
    // The printer's painter starts at its printable area, which the margins (or the printer's
    // own limits) set.
    const QPointF origin = printer.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    PageRenderer renderer;
    bool firstPage = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int n = first; n <= last; ++n) {
            if (!firstPage)
                printer.newPage();
            firstPage = false;
            renderer.draw(painter, *pages.page(n), count, origin);
        }
    }
    painter.end();
    return true;
}

} // namespace report
