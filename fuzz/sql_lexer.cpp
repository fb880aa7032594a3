// The SQL lexer over any text: tokens in order inside the text, parentheses paired both ways.
#include "FuzzInput.h"
#include "platform/db/sqlite/dialect/SqlLexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    const db::sqlite::Lexed lexed = db::sqlite::tokenize(sql);
    int previousEnd = 0;
    for (size_t i = 0; i < lexed.tokens.size(); ++i) {
        const db::sqlite::Token& t = lexed.tokens[i];
        FUZZ_CHECK(t.begin >= previousEnd && t.begin < t.end && size_t(t.end) <= size);
        previousEnd = t.end;
        if (t.match >= 0) {
            FUZZ_CHECK(size_t(t.match) < lexed.tokens.size());
            FUZZ_CHECK(lexed.tokens[size_t(t.match)].match == int(i));
        }
        (void)db::sqlite::identifierName(sql, t);
    }
    return 0;
}
