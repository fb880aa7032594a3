#pragma once
#include "Element.h"
#include <QStringList>
#include <functional>
#include <vector>

namespace report {

// A horizontal strip of the page printed as a whole. A stretching band grows to hold its
// stretching elements; its height is then at least `height`.
struct Band {
    double height = 0.0;
    bool stretch = false;
    bool visible = true;
    std::vector<Element> elements;

    Element& add(Element element)
    {
        elements.push_back(std::move(element));
        return elements.back();
    }
};

// Rows with equal values of `breakField` form one group. Groups nest in template order
// (the first is the outermost).
struct Group {
    QString name;
    QString breakField;
    bool keepTogether = false;   // start on the next page when the group would not end on this one
    bool newPage = false;        // every group starts on a page of its own
    bool reprintHeader = false;  // print the header again on each page the group continues on
    bool outline = true;         // an outline node for each group
    QString outlineField;        // the node's text; the break field when empty
    // When set, the node's text is made from the printed texts of these fields instead (for a
    // node that must name more than one value to tell groups apart).
    QStringList outlineTextFields;
    std::function<QString(const QStringList& texts)> outlineText;
    Band header;
    Band footer;
};

} // namespace report
