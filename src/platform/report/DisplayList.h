#pragma once
#include "FontStyle.h"
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace report {

// What a page shows, in millimetres from the paper's top left corner. Devices draw nothing
// else, so screen, printer and PDF agree.

// Values known only when the page is drawn (the page count is known once all pages are made;
// the page number once a block has found its final page).
enum class LateText { None, PageNumber, PageCount, PageOfPages };

// One line of text, drawn at the top of its box with the box's horizontal alignment.
struct TextItem {
    QRectF box;
    QString text;
    FontStyle font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    LateText late = LateText::None;
};

struct LineItem {
    QPointF from;
    QPointF to;
    double widthPoints = 0.75;
    QColor color = Qt::black;
};

struct RectItem {
    QRectF rect;
    QColor fill;     // invalid: not filled
    QColor border;   // invalid: no border
    double borderPoints = 0.75;
};

struct ImageItem {
    QRectF target;
    QRectF clip;     // the element's frame; the image never draws outside it
    QImage image;
};

struct CheckBoxItem {
    QRectF box;
    bool checked = false;
    QColor color = Qt::black;
};

using Item = std::variant<TextItem, LineItem, RectItem, ImageItem, CheckBoxItem>;

// Moves an item down by `dy` millimetres (up when negative).
void translate(Item& item, double dy);
// The item's vertical extent.
double itemTop(const Item& item);
double itemBottom(const Item& item);

// An outline node that a page carries: a group starting at height `y`, `level` 0 outermost.
struct OutlineEntry {
    QString text;
    int level = 0;
    double y = 0.0;
};

struct Page {
    int number = 0;          // 1-based
    QSizeF size;             // as printed (orientation applied)
    QMarginsF margins;
    std::vector<Item> items;
    std::vector<OutlineEntry> outline;
    // The page's outline entries stand at the outline's top level, going on from the last
    // such page, instead of under a node for the page (an appendix with nodes of its own).
    bool outlineAtRoot = false;
};

using PagePtr = std::shared_ptr<const Page>;

// The text an item prints on page `pageNumber` of `pageCount` (0 while the count is unknown).
QString resolveText(const TextItem& item, int pageNumber, int pageCount);

} // namespace report
