#include "BreakRules.h"

namespace report {

int breakAnchor(const std::vector<Mark>& marks, MarkKind kind, const std::vector<int>& keepTogether)
{
    // Headers directly above a band travel with it.
    auto withHeadersAbove = [&marks](int m) {
        while (m > 0 && marks[static_cast<size_t>(m) - 1].kind == MarkKind::GroupHeader)
            --m;
        return m;
    };
    int anchor = -1;
    auto consider = [&anchor](int m) {
        if (m >= 0 && (anchor < 0 || m < anchor))
            anchor = m;
    };
    const int count = static_cast<int>(marks.size());
    switch (kind) {
    case MarkKind::Detail:
    case MarkKind::GroupHeader:
        if (count > 0 && marks.back().kind == MarkKind::GroupHeader)
            consider(withHeadersAbove(count - 1));
        break;
    case MarkKind::GroupFooter:
        for (int m = count - 1; m >= 0; --m) {
            if (marks[static_cast<size_t>(m)].kind == MarkKind::Detail) {
                consider(withHeadersAbove(m));
                break;
            }
        }
        break;
    case MarkKind::Other:
        break;
    }
    for (int m : keepTogether)
        if (m >= 0 && m < count)
            consider(withHeadersAbove(m));
    return anchor;
}

} // namespace report
