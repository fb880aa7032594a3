#pragma once
#include "platform/report/Element.h"
#include <QString>
#include <optional>
#include <vector>

namespace r212 {

// Display patterns of the report's numbers.
inline const QString kWeightFormat = QStringLiteral("#,0.000;-#,0.000");
inline const QString kCountFormat = QStringLiteral("#,0;-#,0");

// A column's total, printed in the lot footer and in the summary.
struct ColumnTotal {
    report::TotalKind kind = report::TotalKind::Sum;
    QString format;
    double lotX = 0.0;
    double lotWidth = 0.0;
    double summaryX = 0.0;
    double summaryWidth = 0.0;
};

// One column of the detail band with its title in the page header; positions in millimetres
// from the band's left edge.
struct ReportColumn {
    QString title;
    double titleX = 0.0;
    double titleWidth = 0.0;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    QString field;
    double x = 0.0;
    double width = 0.0;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format;
    std::optional<ColumnTotal> total;
};

// The detail columns from left to right.
const std::vector<ReportColumn>& reportColumns();

} // namespace r212
