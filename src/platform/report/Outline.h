#pragma once
#include "DisplayList.h"
#include <QString>
#include <vector>

namespace report {

// The report's outline: a node per page ("Página 3"), under it a node per group that starts on
// that page, nested by group level.
struct OutlineNode {
    QString text;
    int page = 0;
    double y = 0.0;
    std::vector<OutlineNode> children;
};

std::vector<OutlineNode> buildOutline(const std::vector<PagePtr>& pages);

} // namespace report
