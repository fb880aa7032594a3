#pragma once
#include "DisplayList.h"
#include <QString>
#include <exception>

namespace report {

// Where the screen device hands a report's pages: a viewer. Calls arrive on the thread that
// runs the generation, in page order, each page as soon as it is made.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void pageAdded(const PagePtr& page) = 0;
    virtual void statusChanged(const QString& status) = 0;
    // Every page is made; late values (the page count) can now be drawn.
    virtual void finished(int pageCount) = 0;
    // Generation stopped with this error (a database error, a template error); the pages
    // handed over so far stay valid.
    virtual void failed(std::exception_ptr error) = 0;
};

} // namespace report
