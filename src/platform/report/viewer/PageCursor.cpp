#include "PageCursor.h"
#include <algorithm>
#include <climits>

namespace report {

void PageCursor::reset()
{
    current_ = 0;
    count_ = 0;
    pending_ = 0;
    complete_ = false;
}

bool PageCursor::show(int page)
{
    current_ = page;
    pending_ = 0;
    return true;
}

bool PageCursor::pagesMade(int count)
{
    count_ = count;
    if (count_ == 0)
        return false;
    if (pending_ > 0 && pending_ <= count_)
        return show(pending_);
    if (current_ == 0)
        return show(1);
    return false;
}

bool PageCursor::finished(int count)
{
    count_ = count;
    complete_ = true;
    if (count_ == 0) {
        current_ = 0;
        pending_ = 0;
        return false;
    }
    if (pending_ > 0)
        return show(std::min(pending_, count_));
    if (current_ == 0)
        return show(1);
    return false;
}

bool PageCursor::request(int page)
{
    page = std::max(page, 1);
    if (page <= count_)
        return show(page);
    if (complete_)
        return count_ > 0 && show(count_);
    // Not made yet: the page shown stays until it comes.
    pending_ = page;
    return false;
}

bool PageCursor::last() { return request(INT_MAX); }

} // namespace report
