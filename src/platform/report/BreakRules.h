#pragma once
#include "PageBuilder.h"
#include <vector>

namespace report {

// When a band of `kind` does not fit on the page, the mark from which the page's tail goes to
// the next page with it, or -1 to leave the page as it is:
// - a group header is never left alone at the bottom: the first detail (or a nested header)
//   takes the headers just above it along;
// - a group footer is never alone at the top: it takes the group's last detail along (and that
//   detail's headers, when it was the first);
// - a group that keeps together moves whole, from its header (`keepTogether` holds the header
//   marks of the open groups that keep together).
int breakAnchor(const std::vector<Mark>& marks, MarkKind kind, const std::vector<int>& keepTogether);

} // namespace report
