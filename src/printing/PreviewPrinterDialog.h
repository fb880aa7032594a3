#pragma once

namespace printing {

// Makes the report engine's printer dialog the one of the module's message service, so that
// printing from a preview asks the user the usual way and tests can answer it by script.
// Safe to call more than once.
void usePrinterDialogOfMessages();

} // namespace printing
