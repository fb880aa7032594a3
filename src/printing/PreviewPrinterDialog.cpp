#include "PreviewPrinterDialog.h"
#include "platform/report/PrinterDevice.h"
#include "platform/ui/Messages.h"
#include <QPrinter>

namespace printing {

void usePrinterDialogOfMessages()
{
    report::setPrintDialogHandler([](QPrinter& printer, const report::PrintOptions& options, int pageCount) {
        ui::PrinterDialogOptions dialog;
        dialog.pageRange = true;
        dialog.printToFile = options.allowPrintToFile;
        dialog.pageCount = pageCount;
        return ui::messages().printerDialog(printer, dialog);
    });
}

} // namespace printing
