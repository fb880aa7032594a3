#pragma once
#include <QString>
#include <functional>

namespace server {

// The text a user sees for a technical error message: the catalogue's text for the first
// server error code of the message that the catalogue knows; otherwise the message with the
// "ORA-nnnnn: " prefixes and the PL/SQL position lines taken out. A non-empty message never
// gives an empty text. `catalogue` returns a null QString for an unknown code.
QString userErrorMessage(const QString& technical, const std::function<QString(int code)>& catalogue);

} // namespace server
