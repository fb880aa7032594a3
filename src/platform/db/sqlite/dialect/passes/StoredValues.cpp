#include "../TypeShape.h"
#include "Passes.h"

// A value stored by INSERT or UPDATE takes its column's declared type, which SQLite does not
// enforce (SQL Language Reference, "Data Types"): a NUMBER(p, s) value is rounded to s places
// and refused with ORA-01438 when more than p - s digits stand before the point; a text longer
// than its VARCHAR2 or CHAR column is refused with ORA-12899, and a shorter one in a CHAR column
// is blank-padded to its length; a DATE column holds a date of the years Oracle holds, a text
// read by the session's date format. A column's DEFAULT literal is fitted the same way.
namespace db::sqlite::dialect {

namespace {

std::string oracleName(const std::string& name)
{
    std::string out = "\"";
    out += upperAscii(name);
    out += '"';
    return out;
}

// A name as an SQL literal.
std::string literal(const std::string& name)
{
    std::string out = "'";
    for (char ch : name) {
        out += ch;
        if (ch == '\'')
            out += '\'';
    }
    return out + "'";
}

// "SCHEMA"."TABLE"."COLUMN" as Oracle names the column in ORA-12899, as an SQL literal.
std::string columnLiteral(const Statement& st, const std::string& column)
{
    std::string name;
    if (!st.targetSchema.empty())
        name = oracleName(st.targetSchema) + '.';
    name += oracleName(st.target->table) + '.' + oracleName(column);
    return literal(name);
}

// What makes a value fit the column, as the text before and after it; empty when any value fits.
// `value` is null for a column of a query's rows, whose type is not known here.
std::pair<std::string, std::string> fitting(const std::string& columnName, const std::string& declared, const Expr* value)
{
    const TypeShape shape = typeShape(declared);
    // A text is read by TO_DATE, which gives only dates of Oracle's years; date arithmetic may
    // leave them.
    if (shape.kind == TypeShape::Kind::Date && value && value->type == ValueType::Text)
        return {};
    if (shape.kind == TypeShape::Kind::Number && shape.limited)
        return {"ORA_NUMBER_CAST(", ", " + std::to_string(shape.precision) + ", " + std::to_string(shape.scale) + ")"};
    if (shape.kind == TypeShape::Kind::Date)
        return {"ORA_STORED_DATE(", ")"};
    // A NUMBER without a precision takes a number as it is, and a text the implicit conversions
    // have made one; a value of a type not known here (a query's column, a bind) is read as a
    // number, as Oracle reads one.
    if (shape.kind == TypeShape::Kind::Number && (!value || value->type == ValueType::Unknown))
        return {"ORA_STORED_NUMBER(", ")"};
    if (shape.kind == TypeShape::Kind::Text && shape.length > 0)
        return {"ORA_STORED_TEXT(", ", " + std::to_string(shape.length) + ", " + (shape.characters ? "1" : "0") + ", "
                    + (shape.padded ? "1" : "0") + ", " + columnName + ")"};
    return {};
}

// INSERT ... SELECT: the query's rows are read through a WITH query whose column list names
// them by position, so that each can be fitted whatever the query's items are (stars, set
// operators, ORDER BY).
void insertedRows(PassContext& c, const Statement& st)
{
    const size_t n = st.insertColumns.size();
    std::vector<std::pair<std::string, std::string>> fits;
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        fits.push_back(fitting(columnLiteral(st, st.insertColumns[i]), st.insertDeclared[i], nullptr));
        any = any || !fits.back().first.empty();
    }
    if (!any)
        return;
    std::string names;
    std::string items;
    for (size_t i = 0; i < n; ++i) {
        const std::string name = "ora_c" + std::to_string(i + 1);
        names += (i ? ", " : "") + name;
        items += (i ? ", " : "") + fits[i].first + name + fits[i].second;
    }
    const Query& q = *st.query;
    c.wrap(q.b, q.e, "WITH ora_rows(" + names + ") AS (", ") SELECT " + items + " FROM ora_rows");
}

// A name token as Oracle names it: in capitals unless quoted, in double quotes.
std::string oracleName(const PassContext& c, int tok)
{
    const std::string text(c.text.text(tok));
    if (c.text.toks[size_t(tok)].kind == TokenKind::Quoted)
        return text;
    return oracleName(text);
}

bool isConstraintWord(const PassContext& c, int tok)
{
    for (const char* word : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN", "NOT", "NULL", "REFERENCES"})
        if (c.text.isWord(tok, word))
            return true;
    return false;
}

// One column definition of CREATE TABLE, tokens [b, e): a DEFAULT that is a literal (a text, a
// number, a signed number) is fitted to the column when a row takes it, as Oracle stores a
// default like any value: blank-padded to a CHAR's length, rounded to a NUMBER's scale.
void fittedDefault(PassContext& c, const std::string& table, int b, int e)
{
    const auto& toks = c.text.toks;
    if (e - b < 3 || isConstraintWord(c, b) || c.text.isWord(b, "FOREIGN"))
        return;
    int d = b + 1;
    while (d < e && !c.text.isWord(d, "DEFAULT") && !isConstraintWord(c, d))
        ++d;
    if (d >= e || !c.text.isWord(d, "DEFAULT") || d == b + 1)
        return;
    int v = d + 1;
    const int first = v;
    if (v < e && (c.text.isSymbol(v, "-") || c.text.isSymbol(v, "+")))
        ++v;
    if (v >= e || !(toks[size_t(v)].kind == TokenKind::Number || (toks[size_t(v)].kind == TokenKind::String && v == first)))
        return;
    if (v + 1 < e && !isConstraintWord(c, v + 1))
        return;   // an expression, left as written
    const auto [before, after] = fitting(literal(table + '.' + oracleName(c, b)), c.text.text(b + 1, d), nullptr);
    if (!before.empty() && !(before == "ORA_STORED_NUMBER(" && toks[size_t(v)].kind == TokenKind::Number))
        c.wrap(first, v + 1, "(" + before, after + ")");
}

void fittedDefaults(PassContext& c, const Statement& st)
{
    if (st.kind != Statement::Kind::Ddl || st.query || !c.text.isWord(0, "CREATE") || !c.text.isWord(1, "TABLE"))
        return;
    const int n = int(c.text.toks.size());
    std::string table;   // "SCHEMA"."TABLE", as written
    int open = 2;
    for (; open < n && !c.text.isSymbol(open, "("); ++open)
        table += c.text.isSymbol(open, ".") ? std::string(".") : oracleName(c, open);
    int depth = 0;
    int from = open + 1;
    for (int i = open + 1; i < n; ++i) {
        if (c.text.isSymbol(i, "(")) {
            ++depth;
        } else if (c.text.isSymbol(i, ")") && depth > 0) {
            --depth;
        } else if ((c.text.isSymbol(i, ")") || c.text.isSymbol(i, ",")) && depth == 0) {
            fittedDefault(c, table, from, i);
            from = i + 1;
            if (c.text.isSymbol(i, ")"))
                return;
        }
    }
}

} // namespace

void storedValues(PassContext& c)
{
    const Statement& st = c.outline.statement;
    fittedDefaults(c, st);
    if (st.kind == Statement::Kind::Insert && st.insertDeclared.size() == st.insertColumns.size()) {
        if (st.query) {
            insertedRows(c, st);
        } else if (st.values.size() == st.insertColumns.size()) {
            for (size_t i = 0; i < st.values.size(); ++i) {
                const auto [before, after] = fitting(columnLiteral(st, st.insertColumns[i]), st.insertDeclared[i], st.values[i]);
                if (!before.empty())
                    c.wrap(st.values[i]->b, st.values[i]->e, before, after);
            }
        }
    }
    if (st.kind == Statement::Kind::Update)
        for (const Assignment& a : st.assignments) {
            const auto [before, after] = fitting(columnLiteral(st, a.column), a.declared, a.value);
            if (!before.empty())
                c.wrap(a.value->b, a.value->e, before, after);
        }
}

} // namespace db::sqlite::dialect
