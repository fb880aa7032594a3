#pragma once
#include <QDateTime>
#include <QVariant>
#include <optional>

namespace server {

// Arguments of stored routines as the engine hands them over: null, text, integer, float
// or date-time, a date possibly as its day count.

// A number; null and text that is not a number give nothing.
std::optional<double> argNumber(const QVariant& v);
// A date-time from a date-time or a day count; nothing for null or anything else.
std::optional<QDateTime> argDate(const QVariant& v);
// Text as given (a number as its digits); a null value gives a null QString.
QString argText(const QVariant& v);

// A whole number as an integer, anything else as a float: how the engine returns numbers.
QVariant numberResult(double value);

} // namespace server
