#include "Typing.h"
#include "../../DbError.h"
#include "platform/db/sqlite/functions/Catalogue.h"
#include "OracleErrors.h"
#include <QString>

namespace db::sqlite::dialect {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return upperAscii(a) == upperAscii(b);
}

bool hasLowerCase(const std::string& s)
{
    for (char c : s)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

class Typer {
public:
    Typer(const SqlText& text, const ColumnTypes& columns, const ParamTypes& binds,
          const TableColumns* tables = nullptr)
        : t_(text), columns_(columns), binds_(binds), tables_(tables)
    {
    }

    void statement(Outline& o)
    {
        Statement& st = o.statement;
        if (st.target)
            checkTable(*st.target);
        switch (st.kind) {
        case Statement::Kind::Select:
        case Statement::Kind::Ddl:
            if (st.query)
                query(*st.query);
            break;
        case Statement::Kind::Insert:
            for (const std::string& c : st.insertColumns) {
                st.insertDeclared.push_back(declaredText({st.target->schema, st.target->table, c}));
                st.insertTypes.push_back(valueTypeOf(st.insertDeclared.back()));
            }
            for (Expr* v : st.values)
                expr(*v, st.targetBlock);
            if (st.query)
                query(*st.query);
            break;
        case Statement::Kind::Update:
            for (Assignment& a : st.assignments) {
                a.declared = declaredText({st.target->schema, st.target->table, a.column});
                a.type = valueTypeOf(a.declared);
                expr(*a.value, st.targetBlock);
            }
            if (st.where)
                expr(*st.where, st.targetBlock);
            break;
        case Statement::Kind::Delete:
            if (st.where)
                expr(*st.where, st.targetBlock);
            break;
        }
    }

    void expressions(const std::vector<Expr*>& exprs)
    {
        for (Expr* x : exprs)
            expr(*x, nullptr);
    }

private:
    // The catalogue is asked once per column of a statement.
    const std::string& declaredText(const ColumnRef& c) const
    {
        const std::string key = c.schema + '.' + c.table + '.' + c.column;
        auto it = catalogue_.find(key);
        if (it == catalogue_.end())
            it = catalogue_.emplace(key, columns_ ? columns_(c) : std::string()).first;
        return it->second;
    }
    ValueType declared(const ColumnRef& c) const { return valueTypeOf(declaredText(c)); }
    bool exists(const ColumnRef& c) const { return !declaredText(c).empty(); }

    // Oracle's tables are named in capitals: a quoted name in other letters names none of them.
    static void checkTable(const Source& src)
    {
        if (src.kind == Source::Kind::Table && src.quotedTable && hasLowerCase(src.table) && !src.query)
            throw DbError(QStringLiteral("ORA-00942: table or view does not exist"));
    }

    void query(Query& q)
    {
        const NestingLevel level(depth_);
        for (Query::With& w : q.with)
            query(*w.query);
        for (Select* s : q.selects)
            select(*s);
        // A WITH query's column list names its columns.
        for (Query::With& w : q.with)
            for (size_t i = 0; i < w.columns.size() && i < w.query->selects.front()->columns.size(); ++i)
                w.query->selects.front()->columns[i].name = w.columns[i];
        orderQuery_.push_back(&q);
        for (OrderItem& item : q.orderBy)
            expr(*item.expr, q.selects.size() == 1 ? q.selects.front() : nullptr);
        orderQuery_.pop_back();
    }

    void select(Select& s)
    {
        for (Source* src : s.sources) {
            checkTable(*src);
            if (src->kind == Source::Kind::Derived)
                query(*src->query);
        }
        for (const FromEntry& entry : s.from)
            for (Source* src : entry.chain)
                joinConditions(*src, s);
        for (SelectItem& item : s.items) {
            if (item.star) {
                expandStar(item, s);
                continue;
            }
            expr(*item.expr, &s);
            item.type = item.expr->type;
            s.aggregate = s.aggregate || item.expr->aggregate;
            const Expr* value = item.expr;
            while (value->kind == Expr::Kind::Paren && value->args.size() == 1)
                value = value->args.front();
            if (value->kind == Expr::Kind::Name || value->kind == Expr::Kind::Subquery)
                item.column = value->column;
            if (!item.named) {
                if (item.expr->kind == Expr::Kind::Name && item.expr->outerMark < 0) {
                    item.name = item.expr->parts.back();
                    item.named = true;
                } else {
                    item.name = upperAscii(t_.text(item.expr->b, item.expr->e));
                }
            }
            s.columns.push_back(item);
        }
        if (s.where) {
            Select* const outer = where_;
            where_ = &s;
            expr(*s.where, &s);
            where_ = outer;
        }
        for (Expr* g : s.groupBy)
            expr(*g, &s);
        if (s.having) {
            expr(*s.having, &s);
            s.aggregate = true;
        }
    }

    void joinConditions(Source& src, Select& s)
    {
        if (src.on)
            expr(*src.on, &s);
        for (Source* member : src.members) {
            checkTable(*member);
            joinConditions(*member, s);
        }
    }

    void expandStar(const SelectItem& item, Select& s)
    {
        for (Source* src : s.sources) {
            if (!item.starQual.empty() && src->alias != item.starQual)
                continue;
            if (src->query) {
                const Select& inner = *src->query->selects.front();
                s.columns.insert(s.columns.end(), inner.columns.begin(), inner.columns.end());
                s.openColumns = s.openColumns || inner.openColumns;
            } else {
                s.openColumns = true;
            }
        }
    }

    // ---- names
    // Whether a source has a column of this name, and its type and table column when it has.
    bool holds(const Source& src, const std::string& name, bool quoted, ValueType& type, ColumnRef& column,
               bool& caseOnly) const
    {
        if (src.query) {
            const Select& inner = *src.query->selects.front();
            for (const SelectItem& c : inner.columns) {
                if (c.name == name) {
                    type = c.type;
                    column = c.column;
                    return true;
                }
                if (sameIgnoringCase(c.name, name))
                    caseOnly = true;
            }
            return false;
        }
        if (src.kind != Source::Kind::Table)
            return false;
        const ColumnRef ref{src.schema, src.table, name};
        if (!exists(ref))
            return false;
        if (quoted && hasLowerCase(name)) {
            caseOnly = true;
            return false;
        }
        type = declared(ref);
        column = ref;
        return true;
    }

    void name(Expr& x, Select* scope)
    {
        switch (x.pseudo) {
        case Expr::Pseudo::Sysdate:
            x.type = ValueType::Date;
            return;
        case Expr::Pseudo::User:
            x.type = ValueType::Text;
            return;
        case Expr::Pseudo::Rownum:
        case Expr::Pseudo::NextVal:
        case Expr::Pseudo::CurrVal:
            x.type = ValueType::Number;
            return;
        case Expr::Pseudo::Rowid:
        case Expr::Pseudo::Routine:
            return;
        case Expr::Pseudo::None:
            break;
        }
        const std::string& column = x.parts.back();
        const bool quoted = x.quoted.back();
        bool caseOnly = false;
        // ORDER BY names a select item's alias first.
        if (x.parts.size() == 1 && !orderQuery_.empty() && scope == orderScope()) {
            for (SelectItem& item : orderQuery_.back()->selects.front()->items) {
                if (item.named && item.name == column) {
                    x.alias = &item;
                    x.type = item.type;
                    x.column = item.column;
                    return;
                }
                if (item.named && sameIgnoringCase(item.name, column))
                    caseOnly = true;
            }
        }
        for (Select* level = scope; level; level = level->parent) {
            int found = 0;
            for (Source* src : level->sources) {
                if (x.parts.size() >= 2) {
                    const std::string& qual = x.parts[x.parts.size() - 2];
                    if (src->alias != qual)
                        continue;
                    if (x.parts.size() == 3 && src->schema != x.parts[0])
                        continue;
                    ++found;
                    ValueType type = ValueType::Unknown;
                    ColumnRef ref;
                    if (holds(*src, column, quoted, type, ref, caseOnly)) {
                        x.type = type;
                        x.column = ref;
                    } else if (caseOnly) {
                        invalidIdentifier(column);
                    }
                    x.source = src;
                    x.level = level;
                } else {
                    ValueType type = ValueType::Unknown;
                    ColumnRef ref;
                    if (holds(*src, column, quoted, type, ref, caseOnly)) {
                        ++found;
                        x.type = found == 1 ? type : ValueType::Unknown;
                        x.column = found == 1 ? ref : ColumnRef();
                        x.source = found == 1 ? src : nullptr;
                        x.level = level;
                    } else if (src->query && src->query->selects.front()->openColumns) {
                        ++found;   // may hold it: nothing can be said
                        x.type = ValueType::Unknown;
                        x.column = ColumnRef();
                        x.source = nullptr;
                        x.level = level;
                    }
                }
            }
            if (found)
                return;
        }
        if (caseOnly || selectAliasInWhere(x, scope))
            invalidIdentifier(column);
    }

    // A name no FROM item holds, in a block's WHERE, that one of its select items is named:
    // Oracle names the result columns after the rows are chosen, so the name is no column there
    // (SQLite would read the item). Only said when every FROM item's columns are known.
    bool selectAliasInWhere(const Expr& x, const Select* scope) const
    {
        if (!scope || scope != where_ || x.parts.size() != 1 || !tables_ || !*tables_)
            return false;
        bool named = false;
        for (const SelectItem& item : scope->items)
            named = named || (item.aliasTok >= 0 && item.name == x.parts.back());
        if (!named)
            return false;
        for (const Select* level = scope; level; level = level->parent)
            for (const Source* src : level->sources) {
                if (src->query) {
                    if (src->query->selects.front()->openColumns)
                        return false;
                } else if (src->kind == Source::Kind::Table) {
                    const DeclaredTable table = (*tables_)(src->schema, src->table);
                    if (table.columns.empty())
                        return false;
                    for (const std::string& c : table.columns)
                        if (sameIgnoringCase(c, x.parts.back()))
                            return false;
                }
            }
        return true;
    }

    Select* orderScope() const
    {
        const Query* q = orderQuery_.back();
        return q->selects.size() == 1 ? q->selects.front() : nullptr;
    }

    // ---- expressions
    void expr(Expr& x, Select* scope)
    {
        typed(x, scope);
        if (x.kind == Expr::Kind::Name && x.column.valid())
            x.declared = declaredText(x.column);
        x.blankPadded = x.type == ValueType::Text && isChar(x);
    }

    // Oracle's CHAR values, which compare blank-padded with each other ("Data Type Comparison
    // Rules"): text literals, USER, CHAR and NCHAR columns, casts to them, and what UPPER,
    // LOWER, INITCAP and || make of them.
    bool isChar(const Expr& x) const
    {
        const auto allChar = [&] {
            for (const Expr* a : x.args)
                if (!a->blankPadded)
                    return false;
            return !x.args.empty();
        };
        switch (x.kind) {
        case Expr::Kind::String:
            return true;
        case Expr::Kind::Name:
            if (x.pseudo == Expr::Pseudo::User)
                return true;
            return x.column.valid() && isCharType(declaredText(x.column));
        case Expr::Kind::Cast:
            return x.castType == "CHAR" || x.castType == "NCHAR";
        case Expr::Kind::Paren:
            return x.args.size() == 1 && allChar();
        case Expr::Kind::Arithmetic:
            return allChar();
        case Expr::Kind::Call:
            return (x.function == "UPPER" || x.function == "LOWER" || x.function == "INITCAP") && allChar();
        default:
            return false;
        }
    }

    static bool isCharType(const std::string& declared)
    {
        std::string type = upperAscii(declared.substr(0, declared.find('(')));
        while (!type.empty() && type.back() == ' ')
            type.pop_back();
        return type == "CHAR" || type == "NCHAR";
    }

    void typed(Expr& x, Select* scope)
    {
        const NestingLevel level(depth_);
        for (Expr* a : x.args)
            expr(*a, scope);
        for (Expr* w : x.window)
            expr(*w, scope);
        if (x.query) {
            // A subquery's ORDER BY names its own items, not the outer query's.
            std::vector<Query*> saved;
            saved.swap(orderQuery_);
            query(*x.query);
            orderQuery_.swap(saved);
        }
        for (const Expr* a : x.args)
            x.aggregate = x.aggregate || a->aggregate;

        switch (x.kind) {
        case Expr::Kind::Number:
            x.type = ValueType::Number;
            return;
        case Expr::Kind::String:
        case Expr::Kind::Trim:
            x.type = ValueType::Text;
            return;
        case Expr::Kind::DateLiteral:
            x.type = ValueType::Date;
            return;
        case Expr::Kind::Bind: {
            const std::string_view raw = t_.text(x.b).substr(1);
            const QString lower = QString::fromUtf8(raw.data(), int(raw.size())).toLower();
            const auto it = binds_.find(lower.toStdString());
            x.type = it == binds_.end() ? ValueType::Unknown : it->second;
            return;
        }
        case Expr::Kind::Name:
            name(x, scope);
            return;
        case Expr::Kind::Call:
            call(x);
            return;
        case Expr::Kind::Negate:
            if (x.args[0]->type == ValueType::Date)
                inconsistentTypes(ValueType::Number, ValueType::Date);
            x.type = ValueType::Number;
            return;
        case Expr::Kind::Arithmetic:
            arithmetic(x);
            return;
        case Expr::Kind::Case:
            caseType(x);
            return;
        case Expr::Kind::Cast:
            castType(x);
            return;
        case Expr::Kind::Extract:
            extractType(x);
            return;
        case Expr::Kind::Subquery: {
            const Select& first = *x.query->selects.front();
            if (first.columns.size() == 1 && !first.openColumns) {
                x.type = first.columns.front().type;
                x.column = first.columns.front().column;
            }
            return;
        }
        case Expr::Kind::Paren:
            if (x.args.size() == 1) {
                x.type = x.args[0]->type;
                x.column = x.args[0]->column;
            }
            return;
        default:
            return;   // conditions have no value type
        }
    }

    void arithmetic(Expr& x)
    {
        const ValueType l = x.args[0]->type;
        const ValueType r = x.args[1]->type;
        const std::string_view op = t_.text(x.op);
        if (op == "||") {
            x.type = ValueType::Text;
        } else if (op == "+") {
            if (l == ValueType::Date && r == ValueType::Date)
                throw DbError(QStringLiteral("ORA-00975: date + date not allowed"));
            x.type = l == ValueType::Date || r == ValueType::Date ? ValueType::Date : ValueType::Number;
        } else if (op == "-") {
            if (l == ValueType::Date)
                x.type = r == ValueType::Date ? ValueType::Number : r == ValueType::Unknown ? ValueType::Unknown
                                                                                           : ValueType::Date;
            else if (r == ValueType::Date)
                inconsistentTypes(ValueType::Number, ValueType::Date);
            else
                x.type = ValueType::Number;
        } else {
            if (l == ValueType::Date || r == ValueType::Date)
                inconsistentTypes(ValueType::Number, ValueType::Date);
            x.type = ValueType::Number;
        }
    }

    void call(Expr& x)
    {
        if (x.function.empty())
            return;   // a stored function: its type is not declared
        const Builtin* b = findBuiltin(x.function);
        if (!b)
            return;
        if (b->aggregate && !x.analytic)
            x.aggregate = true;
        const auto arg = [&](size_t i) { return i < x.args.size() ? x.args[i]->type : ValueType::Unknown; };
        switch (b->result) {
        case Builtin::Result::Number:
            x.type = ValueType::Number;
            break;
        case Builtin::Result::Text:
            x.type = ValueType::Text;
            break;
        case Builtin::Result::Date:
            x.type = ValueType::Date;
            break;
        case Builtin::Result::FirstArgument:
            x.type = arg(0);
            // NVL and COALESCE of a null literal take the next argument's type.
            for (size_t i = 1; x.type == ValueType::Unknown && i < x.args.size()
                               && x.args[i - 1]->kind == Expr::Kind::Null;
                 ++i)
                x.type = arg(i);
            if (x.function == "MAX" || x.function == "MIN" || x.function == "NVL" || x.function == "COALESCE")
                x.column = x.args.empty() ? ColumnRef() : x.args[0]->column;
            break;
        case Builtin::Result::SecondArgument:
            x.type = arg(1);
            break;
        case Builtin::Result::ThirdArgument:
            // DECODE: a null first result makes the value text.
            x.type = x.args.size() > 2 && x.args[2]->kind == Expr::Kind::Null ? ValueType::Text : arg(2);
            break;
        case Builtin::Result::DateOrNumber:
            x.type = arg(0) == ValueType::Date ? ValueType::Date : ValueType::Number;
            break;
        case Builtin::Result::Raw:
            break;
        }
        if (x.function == "SUM" || x.function == "AVG") {
            if (arg(0) == ValueType::Date)
                inconsistentTypes(ValueType::Number, ValueType::Date);
        }
    }

    // Oracle gives CASE the type of its first result; the others must agree with it.
    void caseType(Expr& x)
    {
        ValueType type = ValueType::Unknown;
        const size_t first = x.simpleCase ? 1 : 0;
        const size_t pairsEnd = x.args.size() - (x.hasElse ? 1 : 0);
        std::vector<const Expr*> results;
        for (size_t i = first + 1; i < pairsEnd; i += 2)
            results.push_back(x.args[i]);
        if (x.hasElse)
            results.push_back(x.args.back());
        for (const Expr* r : results) {
            if (r->type == ValueType::Unknown)
                continue;
            if (type == ValueType::Unknown)
                type = r->type;
            else if (r->type != type)
                inconsistentTypes(type, r->type);
        }
        x.type = type;
    }

    // A DATE has a year, a month and a day to extract, and no time fields (those are a
    // TIMESTAMP's): ORA-30076 for the others.
    static void extractType(Expr& x)
    {
        const ValueType source = x.args[0]->type;
        if (source != ValueType::Date)
            unimplemented(QStringLiteral("EXTRACT from a value that is no DATE"));
        if (x.field != "YEAR" && x.field != "MONTH" && x.field != "DAY")
            throw DbError(QStringLiteral("ORA-30076: invalid extract field for extract source"));
        x.type = ValueType::Number;
    }

    void castType(Expr& x)
    {
        const std::string& t = x.castType;
        if (t == "DATE")
            x.type = ValueType::Date;
        else if (t == "NUMBER" || t == "INTEGER" || t == "INT" || t == "DECIMAL" || t == "NUMERIC" || t == "FLOAT"
                 || t == "SMALLINT")
            x.type = ValueType::Number;
        else if (t == "VARCHAR2" || t == "VARCHAR" || t == "CHAR" || t == "NVARCHAR2" || t == "NCHAR")
            x.type = ValueType::Text;
        else if (t == "TIMESTAMP" || t == "INTERVAL" || t == "CLOB" || t == "BLOB" || t == "RAW")
            unimplemented(QStringLiteral("CAST AS %1").arg(QString::fromStdString(t)));
        else
            throw DbError(QStringLiteral("ORA-00902: invalid datatype"));
    }

    const SqlText& t_;
    const ColumnTypes& columns_;
    const ParamTypes& binds_;
    std::vector<Query*> orderQuery_;   // the query whose ORDER BY is being typed
    Select* where_ = nullptr;          // the block whose WHERE is being typed
    const TableColumns* tables_;       // the columns of a table or view, by name
    mutable std::map<std::string, std::string> catalogue_;
    int depth_ = 0;   // levels of nesting being typed
};

} // namespace

ValueType valueTypeOf(const std::string& declared)
{
    if (declared.empty())
        return ValueType::Unknown;
    std::string type = upperAscii(declared.substr(0, declared.find('(')));
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    if (type == "DATE" || type.rfind("TIMESTAMP", 0) == 0)
        return ValueType::Date;
    static const char* const numbers[] = {"NUMBER", "INTEGER", "INT", "FLOAT", "REAL", "NUMERIC", "DECIMAL",
                                          "DOUBLE", "DOUBLE PRECISION", "SMALLINT", "BIGINT"};
    for (const char* n : numbers)
        if (type == n)
            return ValueType::Number;
    static const char* const texts[] = {"VARCHAR2", "VARCHAR", "NVARCHAR2", "CHAR", "NCHAR", "TEXT", "CLOB",
                                        "NCLOB", "LONG"};
    for (const char* t : texts)
        if (type == t)
            return ValueType::Text;
    return ValueType::Unknown;
}

void typeStatement(const SqlText& text, Outline& outline, const ColumnTypes& columns, const ParamTypes& binds,
                   const TableColumns& tables)
{
    Statement& st = outline.statement;
    // Only stored values need the table's columns and schema: a DELETE asks the database nothing.
    if (st.target && tables && (st.kind == Statement::Kind::Insert || st.kind == Statement::Kind::Update)) {
        DeclaredTable table = tables(st.target->schema, st.target->table);
        st.targetSchema = table.schema;
        if (st.kind == Statement::Kind::Insert && st.insertColumns.empty())
            st.insertColumns = std::move(table.columns);
    }
    if (st.targetSchema.empty() && st.target)
        st.targetSchema = st.target->schema;
    Typer(text, columns, binds, &tables).statement(outline);
}

void typeExpressions(const SqlText& text, Outline&, const std::vector<Expr*>& exprs, const ColumnTypes& columns,
                     const ParamTypes& binds)
{
    Typer(text, columns, binds).expressions(exprs);
}

} // namespace db::sqlite::dialect
