#pragma once
#include "DataReader.h"
#include "DisplayList.h"
#include "FormatSettings.h"
#include "RowObserver.h"
#include "Template.h"
#include <QDateTime>
#include <memory>
#include <vector>

namespace report {

struct GenerationOptions {
    FormatSettings formats = FormatSettings::fromLocale();
    QDateTime printedAt = QDateTime::currentDateTime();
    // Follows every row as it is read (not owned); null for none.
    RowObserver* observer = nullptr;
};

// The paginator: reads the rows forward, once, and lays the template's bands out into pages.
// It makes pages on demand, so a viewer can show the first page before the last is made; it
// creates no widget and may run on any thread. Database errors from the data pass through.
class Generator {
public:
    // The template is copied; `data` (not owned) may be null for a report without rows.
    // Throws ReportError for a template that does not match the data.
    Generator(Template layout, DataReader* data, GenerationOptions options = {});
    ~Generator();
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    // Makes the next page and hands it over without keeping it; null once every page is made.
    // A caller that streams pages to a device uses this, so memory does not grow with the report.
    PagePtr next();
    // Makes the next page and adds it to pages(); false once every page is made.
    bool step();
    bool finished() const;
    const std::vector<PagePtr>& pages() const;
    // Pages handed over so far, kept or not.
    int pagesMade() const;
    // Makes every remaining page; returns them all.
    const std::vector<PagePtr>& run();

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace report
