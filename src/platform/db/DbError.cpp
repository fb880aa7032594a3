#include "DbError.h"

namespace db {

DbError::~DbError() = default;

int DbError::oraCode() const
{
    if (!message_.startsWith(QLatin1String("ORA-")))
        return 0;
    int i = 4;
    int code = 0;
    while (i < message_.size() && message_.at(i).isDigit()) {
        code = code * 10 + message_.at(i).digitValue();
        ++i;
    }
    return code;
}

} // namespace db
