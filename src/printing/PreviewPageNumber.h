#pragma once
#include <QString>
#include <stdexcept>

class QLineEdit;

namespace printing {

// A page-box value that is no 32-bit page number.
class PageNumberError : public std::runtime_error {
public:
    explicit PageNumberError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The page number the page box asks for: its value written as the shortest decimal text
// (no thousands separator, the locale's decimal separator) and read back as an integer.
// Throws PageNumberError when that text is not a 32-bit integer.
int previewPageNumber(double value);

// Makes Ctrl+A select the whole text of the page box, so that the number typed next replaces
// it (the numeric edit itself takes Ctrl+A for a character it refuses).
void selectAllOnCtrlA(QLineEdit& box);

} // namespace printing
