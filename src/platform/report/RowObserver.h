#pragma once
#include "DisplayList.h"
#include "FormatSettings.h"
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

// Follows the rows as a generation reads them, so that figures over the whole report (a
// summary) come from the same pass that makes the pages, never from a second query. It is
// called on the thread that generates; read it once the generation has ended.
class RowObserver {
public:
    virtual ~RowObserver() = default;
    // The fields it reads, by name (without regard to case); generation reads them with the
    // template's own. A field the data lack is a ReportError naming it.
    virtual QStringList observedFields() const = 0;
    // A generation starts from the first row. `positions` holds, per observed field in order,
    // its position in the values that row() receives; what an earlier run left is forgotten.
    virtual void begin(const std::vector<int>& positions) = 0;
    // One row, in report order.
    virtual void row(const std::vector<QVariant>& values) = 0;
    // The last row has been read.
    virtual void end() = 0;
};

// A summary drawn beside the report: blocks stacked down a sheet, in millimetres from its top
// left corner, with the spots that lead to a group of the report (its n-th group of the
// outermost level, 0-based, in report order).
struct SummarySheet {
    struct Spot {
        QRectF box;
        int group = -1;
        QString tip;
    };
    QSizeF size;
    std::vector<Item> items;
    std::vector<Spot> spots;
};

// A summary of the report's rows that a preview can show.
class ReportSummary : public RowObserver {
public:
    // The summary of the rows last read, laid out `widthMm` wide.
    virtual SummarySheet sheet(double widthMm, const FormatSettings& formats) const = 0;
    // The caption of the place where it shows ("Resumo").
    virtual QString caption() const = 0;
    // Every row was read by the last generation (one stopped early leaves it incomplete).
    virtual bool complete() const = 0;
};

} // namespace report
