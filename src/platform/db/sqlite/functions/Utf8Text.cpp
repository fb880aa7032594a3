#include "Utf8Text.h"
#include "FunctionSupport.h"
#include <charconv>

namespace db::sqlite {

bool wellFormedUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xbf;   // the second byte's range
        if (b >= 0xc2 && b <= 0xdf) {
            more = 1;
        } else if (b >= 0xe0 && b <= 0xef) {
            more = 2;
            if (b == 0xe0)
                low = 0xa0;   // overlong
            else if (b == 0xed)
                high = 0x9f;   // surrogates
        } else if (b >= 0xf0 && b <= 0xf4) {
            more = 3;
            if (b == 0xf0)
                low = 0x90;   // overlong
            else if (b == 0xf4)
                high = 0x8f;   // past U+10FFFF
        } else {
            return false;
        }
        if (end - p <= more || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= more; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return false;
        p += more + 1;
    }
    return true;
}

size_t utf8Length(std::string_view bytes)
{
    size_t n = 0;
    for (const char c : bytes)
        n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return n;
}

size_t utf8Offset(std::string_view bytes, size_t n)
{
    size_t at = 0;
    for (; at < bytes.size(); ++at) {
        if ((static_cast<unsigned char>(bytes[at]) & 0xc0) != 0x80) {
            if (n == 0)
                return at;
            --n;
        }
    }
    return bytes.size();
}

bool appendUtf8Text(std::string& out, sqlite3_value* v, const ServerSession& s)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER: {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(v));
        out.append(digits, r.ptr);
        return true;
    }
    case SQLITE_TEXT: {
        const std::string_view text(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                    size_t(sqlite3_value_bytes(v)));
        if (!wellFormedUtf8(text))
            return false;
        out.append(text);
        return true;
    }
    case SQLITE_FLOAT:
        out.append(textOf(v, s).toStdString());
        return true;
    default:
        return false;
    }
}

void resultUtf8(sqlite3_context* ctx, std::string_view text)
{
    if (text.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text64(ctx, text.data(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace db::sqlite
