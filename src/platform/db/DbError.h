#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// Every failure of the database engine, carrying the server's message text
// ("ORA-00942: table or view does not exist").
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    ~DbError() override;   // anchors the type in the engine library, shared by host and module
    const QString& message() const { return message_; }
    // The ORA number at the head of the message, 0 when there is none.
    int oraCode() const;

private:
    QString message_;
};

} // namespace db
