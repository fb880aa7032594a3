#pragma once
#include "platform/report/MemoryReader.h"
#include "platform/report/Report.h"

namespace printingtest {

// The sample's layout over fields LOTE, ETIQUETA and PESO: a lot per page, or lots one after
// the other; an outline node per lot.
report::Template sampleListing(bool lotPerPage);

// A production listing of exactly `pages` A4 pages: a page header with the title and
// "Página n de m", then `linesPerPage` detail lines per page, each page one lot. With
// `failAtRow` above 0 the data fail on reading that row, as a lost connection would. With
// `linesPerLot` above 0 a lot holds that many lines and lots follow each other down the pages
// (lot numbers 10011, 10012, ... for the lines of page 1, 10021, ... for those of page 2).
class SampleReport {
public:
    explicit SampleReport(int pages, int linesPerPage = 40, int failAtRow = 0, int linesPerLot = 0);

    report::Report& report() { return report_; }
    int pages() const { return pages_; }
    // Generations started since construction.
    int generations() const { return generations_; }

private:
    int pages_;
    int generations_ = 0;
    class Rows : public report::MemoryReader {
    public:
        Rows(int pages, int linesPerPage, int failAtRow, int linesPerLot);
        bool next() override;

    private:
        int failAtRow_;
    };

    Rows data_;
    report::Report report_;
};

} // namespace printingtest
