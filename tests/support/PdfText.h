#pragma once
#include <QString>

namespace testsupport {

// The text of a PDF file as a reader sees it, laid out as on the page (pdftotext -layout); a
// marked text "<pdftotext failed: ...>" when the file cannot be read.
QString pdfText(const QString& file);

} // namespace testsupport
