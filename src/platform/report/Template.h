#pragma once
#include "Band.h"
#include "PageSetup.h"
#include <QString>
#include <vector>

namespace report {

// A report layout as plain data. Bands print in this order: page header at the top of every
// page, the group headers, one detail band per row, the group footers, the summary once after
// the last row, the page footer at the bottom of every page.
struct Template {
    QString documentName = QStringLiteral("Report");
    // What a PDF file of the report names as its title (the document name when empty) and as
    // the program that made it.
    QString title;
    QString creator;
    PageSetup page;
    Band pageHeader;
    std::vector<Group> groups;   // outermost first
    Band detail;
    Band summary;
    Band pageFooter;
    // Printed below the page header when there are no rows.
    QString noDataText = QStringLiteral("Nenhum registro encontrado.");
    TextStyle noDataStyle{FontStyle{QStringLiteral("Arial"), 10.0, true}};

    // The element of that name in any band (compared without regard to case), or nullptr.
    Element* element(const QString& name);
    const Element* element(const QString& name) const;

    // The element's data when it is of kind K, or nullptr.
    template <class K>
    K* find(const QString& name)
    {
        Element* e = element(name);
        return e ? std::get_if<K>(&e->kind) : nullptr;
    }
};

} // namespace report
