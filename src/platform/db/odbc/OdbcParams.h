#pragma once
#include "../Types.h"
#include <QString>
#include <deque>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace db::odbc {

// A statement as ODBC takes it: every `:name` place (outside literals and comments) becomes a
// positional `?`, the rest of the text stays as written, and each `?` takes the value of its
// name, so a name written twice is bound twice with the same value.
struct PositionalSql {
    QString text;
    std::vector<const BindValue*> places;   // the value of each `?`, in order
};
// Throws DbError naming a place that has no value.
PositionalSql toPositional(const QString& sql, const std::vector<BindValue>& binds);

// The bound values of one statement, kept where the driver may read them until the statement
// is freed.
class ParamBuffers {
public:
    // Binds every place of `sql` on `stmt`; a failure throws DbError with the driver's message.
    void bind(SQLHSTMT stmt, const PositionalSql& sql);

private:
    struct Buffer {
        QString text;
        double number = 0;
        SQL_TIMESTAMP_STRUCT timestamp{};
        SQLLEN indicator = 0;
    };
    std::deque<Buffer> buffers_;   // a deque: a buffer never moves once bound
};

} // namespace db::odbc
