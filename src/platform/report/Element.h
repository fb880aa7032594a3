#pragma once
#include "FontStyle.h"
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <variant>

namespace report {

// Text appearance shared by every element that prints text.
struct TextStyle {
    FontStyle font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;   // horizontal: left, right or centre
};

// Fixed text.
struct Label {
    QString text;
};

// A field of the current row. With wordWrap the text breaks into lines inside the element's
// width; with stretch as well the element grows downwards to show them all (and a stretching
// band grows with it), otherwise lines beyond the element's height are not printed.
// With minPointSize, a text too wide for its box is drawn smaller, down to that size, on the
// same baseline; one still too wide ends with "…", so that the cut shows.
struct DataText {
    QString field;
    QString displayFormat;
    bool wordWrap = false;
    bool stretch = false;
    double minPointSize = 0.0;
};

enum class TotalKind { Sum, Count };
// Group index of Total::resetGroup meaning "never reset".
inline constexpr int kWholeReport = -1;

// A running total over the rows read so far: the sum of a field, or the count of its non-null
// values (of the rows, when no field is named); restarted when the group `resetGroup` starts.
struct Total {
    QString field;
    TotalKind kind = TotalKind::Sum;
    int resetGroup = kWholeReport;
    QString displayFormat;
};

enum class SystemValue {
    PrintDateTime,   // when generation started, date and time
    PrintDate,
    PrintTime,
    PageNumber,
    PageCount,
    PageNumberText,  // "Página 3 de 12"
};

struct SystemVariable {
    SystemValue value = SystemValue::PrintDateTime;
    QString displayFormat;   // for the date and time values
};

// A straight line along the top edge (horizontal) or the left edge (vertical) of the element.
struct Line {
    double thicknessPoints = 0.75;
    Qt::Orientation orientation = Qt::Horizontal;
    QColor color = Qt::black;
};

// A rectangle; an invalid colour means no fill or no border.
struct Shape {
    QColor fill;
    QColor border = Qt::black;
    double borderPoints = 0.75;
};

// An image in the element's frame: stretched to the frame (keeping its aspect ratio or not) or
// at its own size, centred in the frame or at its top left corner.
struct Picture {
    QImage image;
    bool stretch = false;
    bool center = false;
    bool keepAspect = true;
};

struct CheckBox {
    bool checked = false;
    QColor color = Qt::black;
};

using ElementKind = std::variant<Label, DataText, Total, SystemVariable, Line, Shape, Picture, CheckBox>;

// One element of a band, positioned in millimetres from the band's top left corner. A text
// element with no width takes its text's width, with no height one line's height.
struct Element {
    QString name;
    QRectF rect;
    ElementKind kind;
    TextStyle style;
    bool visible = true;
    int tag = 0;   // free for the template's owner
};

} // namespace report
