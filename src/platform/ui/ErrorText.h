#pragma once
#include <QString>
#include <exception>

namespace ui {

// The message an exception carries, as the user is to read it: the database's text for a
// database error, what() (UTF-8) for any other standard exception, a fixed text otherwise.
QString errorText(const std::exception_ptr& error);

// The plain error box: the exception's text under the standard error caption (a fault of the
// database's files explained, with its code). Never throws.
void showErrorBox(const std::exception_ptr& error) noexcept;

} // namespace ui
