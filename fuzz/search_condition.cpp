// The search predicate builder over any column name, operator and typed text: an operator of
// the search bar gives one WHERE line whose typed text is one whole string literal; any other
// operator is refused.
#include "FuzzInput.h"
#include "platform/db/sqlite/dialect/SqlLexer.h"
#include "search/SearchCondition.h"
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t pick = in.byte();
    const auto mode = search::CaseMode(in.byte() % 3);
    const QString column = in.text();
    const QString typed = in.text();
    const QStringList& operators = search::wordSearchOperators();
    const QString op = pick < 200 ? operators.at(pick % operators.size()) : in.text();
    if (!search::isSearchOperator(op)) {
        bool refused = false;
        try {
            search::predicate(op, typed);
        } catch (const std::invalid_argument&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
        return 0;
    }
    const QByteArray line = search::searchWhereLine(column, op, typed, mode).toUtf8();
    const db::sqlite::Lexed lexed = db::sqlite::tokenize(std::string_view(line.constData(), size_t(line.size())));
    FUZZ_CHECK(!lexed.unterminated);
    int literals = 0;
    for (const db::sqlite::Token& t : lexed.tokens)
        literals += t.kind == db::sqlite::TokenKind::String;
    FUZZ_CHECK(literals == 1);
    return 0;
}
