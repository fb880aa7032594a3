#pragma once
#include "Template.h"
#include <QStringList>
#include <vector>

namespace report {

// A template bound to the fields of one data source: every field name resolved once to its
// position, every total given its slot, so that generation does no name look-ups.
struct CompiledElement {
    const Element* element = nullptr;
    int field = -1;   // DataText and Total: the field's position, -1 when there is no data
    int total = -1;   // Total: its slot in CompiledTemplate::totals
};

struct CompiledBand {
    const Band* band = nullptr;
    std::vector<CompiledElement> elements;
    bool printable() const { return band && band->visible; }
};

struct TotalSlot {
    TotalKind kind = TotalKind::Sum;
    int field = -1;          // -1: counts rows
    int resetGroup = kWholeReport;
};

struct CompiledTemplate {
    CompiledBand pageHeader;
    std::vector<CompiledBand> groupHeaders;
    CompiledBand detail;
    std::vector<CompiledBand> groupFooters;
    CompiledBand summary;
    CompiledBand pageFooter;
    std::vector<int> breakFields;
    std::vector<int> outlineFields;
    std::vector<std::vector<int>> outlineTextFields;   // per group: Group::outlineTextFields
    std::vector<TotalSlot> totals;
    std::vector<int> usedFields;   // the only fields generation reads

    // `layout` must outlive the result. With `hasData` false every field prints blank; with it
    // true a field the data lack is a ReportError naming it.
    static CompiledTemplate compile(const Template& layout, const QStringList& fieldNames, bool hasData);
};

} // namespace report
