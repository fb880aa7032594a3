#pragma once
#include "DisplayList.h"
#include <QString>
#include <vector>

namespace report {

// Writes pages to a PDF file with QPdfWriter: text stays text, each font is embedded once per
// document as a subset, images are compressed. The file is replaced only once the whole
// document is written, so a failure leaves an earlier file as it was. Throws ReportError.
class PdfDevice {
public:
    static void write(const std::vector<PagePtr>& pages, const QString& fileName, const QString& title);
};

} // namespace report
