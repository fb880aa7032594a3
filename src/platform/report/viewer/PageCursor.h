#pragma once

namespace report {

// Which page a viewer shows while the pages are still being made. A request for a page not
// made yet waits and is met when that page arrives, or by the last page when generation ends.
// Every method answers whether a page was shown as a result (the same one included), which is
// when a viewer tells its listeners about the page shown.
class PageCursor {
public:
    // No pages, nothing shown, generation running.
    void reset();

    // The pages made so far number `count`.
    bool pagesMade(int count);
    // Generation ended with `count` pages.
    bool finished(int count);

    // Asks for an absolute page: below 1 means the first, beyond the last means the last.
    bool request(int page);
    bool first() { return request(1); }
    bool prior() { return request(current_ - 1); }
    bool next() { return request(current_ + 1); }
    bool last();

    // The page shown, 1-based; 0 before the first page is made.
    int current() const { return current_; }
    int count() const { return count_; }
    bool complete() const { return complete_; }
    // A requested page is still awaited.
    bool waiting() const { return pending_ > 0; }

private:
    bool show(int page);

    int current_ = 0;
    int count_ = 0;
    int pending_ = 0;
    bool complete_ = false;
};

} // namespace report
