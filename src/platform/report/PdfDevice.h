#pragma once
#include "DisplayList.h"
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace report {

// What a PDF file says about itself.
struct PdfInfo {
    QString title;
    QString creator;
    QDateTime created;   // invalid: now
};

// Writes a report to a PDF file page by page, as the pages are made: each page is drawn and
// written at once and nothing of it is kept but its place in the page tree and its outline
// nodes, so memory does not grow with the report. Late values (the page count) go into a
// small form on each page that is written at the end, once the count is known. Text stays
// text; each face is embedded once as a subset, an image once for every page that shows it.
// The outline becomes the bookmarks: a node per page, under it a node per group started there.
// The file is replaced only once the whole document is written, so a failure leaves an
// earlier file as it was. Throws ReportError.
class PdfDevice {
public:
    PdfDevice(const QString& fileName, PdfInfo info);
    ~PdfDevice();
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    void addPage(const Page& page);
    // Writes the late values, fonts and bookmarks, and puts the file in place.
    void finish();
    int pageCount() const;

    // The whole document at once.
    static void write(const std::vector<PagePtr>& pages, const QString& fileName, const PdfInfo& info);
    static void write(const std::vector<PagePtr>& pages, const QString& fileName, const QString& title)
    {
        write(pages, fileName, PdfInfo{title, title, {}});
    }

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace report
