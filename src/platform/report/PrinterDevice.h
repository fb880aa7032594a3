#pragma once
#include "DisplayList.h"
#include "PageStore.h"
#include <QString>
#include <functional>
#include <vector>

class QPrinter;

namespace report {

struct PrintOptions {
    bool showDialog = true;
    bool allowPrintToFile = false;
    QString documentName;
    QMarginsF margins;   // the template's, in millimetres
    QString printerName; // empty: the default printer
};

// Asks the user where and what to print: may change the printer, the page range, the copies or
// (when allowed) the output file of `printer`; false cancels printing.
using PrintDialogHandler = std::function<bool(QPrinter& printer, const PrintOptions& options, int pageCount)>;

// Replaces the print dialog (tests answer it by script); an empty handler restores the system
// print dialog.
void setPrintDialogHandler(PrintDialogHandler handler);

// Whether the system knows a printer of that name (an empty name: whether there is a default
// printer). A name it does not know must not send the pages to another printer.
bool printerExists(const QString& name);
// Why the print system would not print on that printer now (the queue stopped or rejecting
// jobs), in the user's words; empty when it would. An empty name: the default printer.
QString printerRefusal(const QString& name);
// "Impressora não encontrada: "NAME"."
QString printerNotFound(const QString& name);

// Prints pages on a QPrinter in high resolution with the template's margins, each read from the
// store as it is drawn. Returns false when the dialog was cancelled; throws ReportError when the
// named printer does not exist or the printer cannot start.
class PrinterDevice {
public:
    static bool print(PageStore& pages, const PrintOptions& options);
};

} // namespace report
