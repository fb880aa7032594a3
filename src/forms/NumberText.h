#pragma once
#include <QChar>
#include <QString>

namespace forms {

// The separators a number text is written with.
struct NumberFormat {
    QChar decimal;
    QChar group;     // null: no grouping
    // The process's separators, read afresh at every use so that a change of the
    // default locale takes effect at once.
    static NumberFormat current();
};

// The number in a text: digits and the first decimal separator count, everything
// else is skipped; a leading '-' makes it negative. Text without digits reads 0.
double readNumber(const QString& text, const NumberFormat& format);

// Exactly `decimals` decimals, no grouping, a leading '-' for negatives.
QString fixedNumber(double value, int decimals, const NumberFormat& format);

// The fixed form with the integer digits grouped in thousands.
QString groupedNumber(double value, int decimals, const NumberFormat& format);

} // namespace forms
