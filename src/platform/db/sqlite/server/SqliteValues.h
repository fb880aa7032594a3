#pragma once
#include <QVariant>
#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace db::sqlite {

struct StatementDeleter {
    void operator()(sqlite3_stmt* stmt) const noexcept;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Prepares one statement; a second statement in the text is refused (ORA-00911), as Oracle's
// driver takes one statement at a time. Throws DbError.
StatementPtr prepareStatement(sqlite3* db, std::string_view sql, bool sensitive = false);

// Runs a statement to its end. Throws DbError.
void runStatement(sqlite3* db, sqlite3_stmt* stmt, std::string_view sql, bool sensitive = false);

// Binds by the variant's type: an empty text is Oracle's null, dates become day counts.
void bindVariant(sqlite3_stmt* stmt, int index, const QVariant& value);

// A value by its storage class: null, qlonglong, double, QString or QByteArray.
QVariant columnVariant(sqlite3_stmt* stmt, int column);
QVariant valueVariant(sqlite3_value* value);

// A function result from a variant; dates become day counts, an empty text null.
void setResult(sqlite3_context* ctx, const QVariant& value);

} // namespace db::sqlite
