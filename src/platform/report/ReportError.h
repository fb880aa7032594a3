#pragma once
#include <QString>
#include <stdexcept>

namespace report {

// A failure of the report engine (a template that names a missing field, a device that cannot
// be opened), carrying a message fit to show to the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace report
