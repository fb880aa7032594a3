#pragma once
#include <sqlite3.h>
#include <string>
#include <string_view>

// Text functions that run for every row of a report work on the UTF-8 bytes SQLite holds, without
// a trip through QString. Only well-formed UTF-8 takes this way: anything else goes through
// QString as before, which turns a broken sequence into U+FFFD, so both ways give the same text.
namespace db::sqlite {

struct ServerSession;

// Well-formed UTF-8 as Qt reads it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool wellFormedUtf8(std::string_view bytes);

// Characters (code points) of well-formed UTF-8.
size_t utf8Length(std::string_view bytes);
// The byte offset of character `n` (0-based) of well-formed UTF-8; the size when past its end.
size_t utf8Offset(std::string_view bytes, size_t n);

// The value as Oracle converts it to text, appended to `out`: false, with `out` as it was, when
// the value is a text that is not well-formed UTF-8 (or a blob).
bool appendUtf8Text(std::string& out, sqlite3_value* v, const ServerSession& s);

// A text result; empty text is null, as in Oracle.
void resultUtf8(sqlite3_context* ctx, std::string_view text);

} // namespace db::sqlite
