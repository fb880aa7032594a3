#include "ViewColumns.h"

namespace db::sqlite::dialect {

namespace {

constexpr std::string_view kOpen = "/* zepra view columns\n";
constexpr std::string_view kClose = "*/";

// What a result column is declared as: the table column's own declaration when the value is
// that column's, else its type; a CHAR of unknown length is the longest (never read bare).
std::string declaredOf(const SelectItem& item, const ColumnTypes& columns)
{
    if (item.column.valid() && columns) {
        const std::string declared = columns(item.column);
        if (!declared.empty() && valueTypeOf(declared) == item.type)
            return declared;
    }
    switch (item.type) {
    case ValueType::Number:
        return "NUMBER";
    case ValueType::Date:
        return "DATE";
    case ValueType::Text:
        if (!item.blankPadded)
            return "VARCHAR2(4000)";
        return "CHAR(" + std::to_string(item.charLength > 0 ? item.charLength : 2000) + ")";
    case ValueType::Unknown:
        break;
    }
    return "UNKNOWN";
}

} // namespace

int viewColumnsAt(const SqlText& text, const Outline& outline)
{
    const Statement& st = outline.statement;
    if (st.kind != Statement::Kind::Ddl || !st.query || !text.isWord(0, "CREATE") || !text.isWord(1, "VIEW"))
        return -1;
    int depth = 0;
    for (int k = 2; k < int(text.toks.size()); ++k) {
        if (text.isSymbol(k, "("))
            ++depth;
        else if (text.isSymbol(k, ")"))
            --depth;
        else if (depth == 0 && text.isWord(k, "AS"))
            return k;
    }
    return -1;
}

std::string viewColumnsComment(const SqlText& text, const Outline& outline, const ColumnTypes& columns)
{
    const int as = viewColumnsAt(text, outline);
    if (as < 0)
        return {};
    // A column list after the view's name names the columns.
    std::vector<std::string> names;
    if (text.isSymbol(3, "("))
        for (int k = 4; k < as && !text.isSymbol(k, ")"); ++k)
            if (!text.isSymbol(k, ","))
                names.push_back(identifierName(text.sql, text.toks[size_t(k)]));
    std::string out(kOpen);
    const std::vector<SelectItem>& items = outline.statement.query->items();
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& name = i < names.size() ? names[i] : items[i].name;
        if (name.find('\n') != std::string::npos || name.find("*/") != std::string::npos)
            return {};
        out += name + '\t' + declaredOf(items[i], columns) + '\n';
    }
    out += kClose;
    return out;
}

std::map<std::string, std::string> viewColumns(std::string_view definition)
{
    std::map<std::string, std::string> out;
    const size_t open = definition.find(kOpen);
    if (open == std::string_view::npos)
        return out;
    const size_t close = definition.find(kClose, open);
    std::string_view body = definition.substr(open + kOpen.size(), close == std::string_view::npos ? 0 : close - open - kOpen.size());
    while (!body.empty()) {
        const size_t end = body.find('\n');
        const std::string_view line = body.substr(0, end);
        const size_t tab = line.find('\t');
        if (tab != std::string_view::npos)
            out[upperAscii(line.substr(0, tab))] = std::string(line.substr(tab + 1));
        if (end == std::string_view::npos)
            break;
        body.remove_prefix(end + 1);
    }
    return out;
}

} // namespace db::sqlite::dialect
