#include "Typing.h"
#include "../../DbError.h"
#include "platform/db/sqlite/functions/Catalogue.h"
#include "OracleErrors.h"
#include "TypeShape.h"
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

bool isCharType(const std::string& declared)
{
    std::string type = upperAscii(declared.substr(0, declared.find('(')));
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    return type == "CHAR" || type == "NCHAR" || type == "CHARACTER";
}

// The length of a CHAR(n) column, or of a text literal (a CHAR of its own length); -1 when unknown.
int charLength(const std::string& declared)
{
    const TypeShape shape = typeShape(declared);
    return shape.kind == TypeShape::Kind::Text && shape.padded ? shape.length : -1;
}

class Typer {
public:
    Typer(const SqlText& text, const ColumnTypes& columns, const ParamTypes& binds, const TableColumns& tables)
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
        for (Query::With& w : q.with) {
            withNames_[w.query] = &w.columns;
            recursive_.emplace_back(w.name, w.query);
            query(*w.query);
            recursive_.pop_back();
        }
        for (Select* s : q.selects) {
            select(*s);
            // A WITH query's column list names its columns, before a recursive branch reads them.
            const auto names = withNames_.find(&q);
            if (s == q.selects.front() && names != withNames_.end())
                for (size_t i = 0; i < names->second->size() && i < s->columns.size(); ++i)
                    s->columns[i].name = (*names->second)[i];
        }
        combineBranches(q);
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
            // A WITH query's own name inside it: its recursive branch reads the first branch's rows.
            if (src->kind == Source::Kind::Table && !src->query && src->schema.empty())
                for (const auto& [name, with] : recursive_)
                    if (name == src->table)
                        src->query = with;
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
            item.blankPadded = item.expr->blankPadded;
            if (item.blankPadded)
                item.charLength = value->kind == Expr::Kind::String ? literalLength(*value)
                    : value->kind == Expr::Kind::Name && !value->derived ? charLength(value->declared)
                                                                          : derivedLength(*value);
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
            // USING and NATURAL joins merge columns: what * then holds is not named here.
            if (src->join == Source::Join::Natural || !src->usingColumns.empty())
                s.openColumns = true;
            if (src->query) {
                const Select& inner = *src->query->selects.front();
                s.columns.insert(s.columns.end(), inner.columns.begin(), inner.columns.end());
                s.openColumns = s.openColumns || inner.openColumns;
            } else if (src->kind == Source::Kind::Table) {
                tableColumns(*src, s);
            }
        }
    }

    // The columns of a table or view, in their declared order, each typed from its declaration.
    void tableColumns(const Source& src, Select& s)
    {
        const DeclaredTable table = tables_ ? tables_(src.schema, src.table) : DeclaredTable();
        if (table.columns.empty()) {
            s.openColumns = true;
            return;
        }
        for (const std::string& name : table.columns) {
            SelectItem column;
            column.name = upperAscii(name);
            column.named = true;
            column.column = {src.schema, src.table, column.name};
            const std::string& declared = declaredText(column.column);
            column.type = valueTypeOf(declared);
            column.blankPadded = column.type == ValueType::Text && isCharType(declared);
            column.charLength = column.blankPadded ? charLength(declared) : -1;
            s.columns.push_back(std::move(column));
        }
    }

    // A text literal is a CHAR of as many characters as it holds.
    int literalLength(const Expr& literal) const
    {
        int n = 0;
        for (unsigned char ch : stringValue(t_.sql, t_.toks[size_t(literal.b)]))
            n += (ch & 0xC0) != 0x80;
        return n;
    }

    // Oracle's set operators give each column one type from the branches' ("The UNION [ALL],
    // INTERSECT, MINUS Operators"): the same group or ORA-01790; CHAR only when every branch
    // gives a CHAR of one length, else VARCHAR2.
    void combineBranches(Query& q)
    {
        if (q.selects.size() < 2)
            return;
        for (const Select* s : q.selects)
            if (s->openColumns || s->columns.size() != q.selects.front()->columns.size())
                return;   // the count is checked where the branches are joined
        std::vector<SelectItem>& out = q.selects.front()->columns;
        for (size_t i = 0; i < out.size(); ++i) {
            ValueType type = ValueType::Unknown;
            bool padded = true;
            int length = -2;   // none seen yet
            bool lengthUnknown = false;
            bool differentLengths = false;
            bool oneColumn = true;
            bool unknown = false;
            for (const Select* s : q.selects) {
                const SelectItem& c = s->columns[i];
                // A null, or a bind of no type (bound to a null), takes the others' type.
                const bool null = c.expr && (c.expr->kind == Expr::Kind::Null
                                             || (c.expr->kind == Expr::Kind::Bind && c.type == ValueType::Unknown));
                if (null)
                    continue;
                if (c.type == ValueType::Unknown) {
                    unknown = true;
                    continue;
                }
                if (type == ValueType::Unknown)
                    type = c.type;
                else if (c.type != type)
                    throw DbError(QStringLiteral("ORA-01790: expression must have same datatype as corresponding "
                                                 "expression"));
                if (type == ValueType::Text) {
                    padded = padded && c.blankPadded;
                    if (c.blankPadded && c.charLength < 0)
                        lengthUnknown = true;
                    else if (c.blankPadded && length == -2)
                        length = c.charLength;
                    else if (c.blankPadded && length != c.charLength)
                        differentLengths = true;
                }
                oneColumn = oneColumn && c.column.valid() && c.column.schema == out[i].column.schema
                    && c.column.table == out[i].column.table && c.column.column == out[i].column.column;
            }
            // A branch of no known type decides nothing here: the column's type is not known.
            if (unknown) {
                out[i].type = ValueType::Unknown;
                out[i].blankPadded = false;
                out[i].column = ColumnRef();
                continue;
            }
            out[i].type = type;
            padded = padded && !differentLengths;   // CHARs of different lengths give a VARCHAR2
            if (type == ValueType::Text && padded && lengthUnknown)
                unimplemented(QStringLiteral("a set operator over CHAR values of unknown length"));
            out[i].blankPadded = type == ValueType::Text && padded;
            out[i].charLength = out[i].blankPadded ? length : -1;
            if (!oneColumn)
                out[i].column = ColumnRef();
        }
    }

    // ---- names
    // Whether a source has a column of this name, and its type and table column when it has.
    bool holds(const Source& src, const std::string& name, bool quoted, ValueType& type, ColumnRef& column,
               bool& caseOnly, const SelectItem** item = nullptr) const
    {
        if (src.query) {
            const Select& inner = *src.query->selects.front();
            for (const SelectItem& c : inner.columns) {
                if (c.name == name) {
                    type = c.type;
                    column = c.column;
                    if (item)
                        *item = &c;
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
                    const SelectItem* item = nullptr;
                    if (holds(*src, column, quoted, type, ref, caseOnly, &item)) {
                        x.type = type;
                        x.column = ref;
                        fromItem(x, item);
                    } else if (caseOnly) {
                        invalidIdentifier(column);
                    }
                    x.source = src;
                    x.level = level;
                } else {
                    ValueType type = ValueType::Unknown;
                    ColumnRef ref;
                    const SelectItem* item = nullptr;
                    if (holds(*src, column, quoted, type, ref, caseOnly, &item)) {
                        ++found;
                        x.type = found == 1 ? type : ValueType::Unknown;
                        x.column = found == 1 ? ref : ColumnRef();
                        x.source = found == 1 ? src : nullptr;
                        x.level = level;
                        fromItem(x, found == 1 ? item : nullptr);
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
        // A name of the block an ORDER BY subquery orders: typed from it, though the outline does
        // not place it there (the rewrites leave such a subquery as written).
        if (!orderedBlocks_.empty() && !inOrderedBlock_) {
            inOrderedBlock_ = true;
            Expr probe = x;
            name(probe, orderedBlocks_.back());
            inOrderedBlock_ = false;
            x.type = probe.type;
            x.column = probe.column;
            x.derived = probe.derived;
            x.blankPadded = probe.blankPadded;
            if (x.type != ValueType::Unknown)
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
        if (!scope || scope != where_ || x.parts.size() != 1 || !tables_)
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
                    const DeclaredTable table = tables_(src->schema, src->table);
                    if (table.columns.empty())
                        return false;
                    for (const std::string& c : table.columns)
                        if (sameIgnoringCase(c, x.parts.back()))
                            return false;
                }
            }
        return true;
    }

    // A name read from a query's result column is CHAR as that column is, whatever the table
    // column behind it (NVL of a CHAR column is a VARCHAR2).
    static void fromItem(Expr& x, const SelectItem* item)
    {
        x.derived = item != nullptr;
        x.blankPadded = item && item->blankPadded;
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

    // The CHAR length of a value read through a query's column or a subquery, when it is known.
    static int derivedLength(const Expr& x)
    {
        if (x.kind == Expr::Kind::Subquery && !x.query->selects.front()->columns.empty())
            return x.query->selects.front()->columns.front().charLength;
        if (x.kind == Expr::Kind::Name && x.derived && x.source && x.source->query)
            for (const SelectItem& c : x.source->query->selects.front()->columns)
                if (c.name == x.parts.back())
                    return c.charLength;
        return -1;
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
            if (x.derived)
                return x.blankPadded;
            return x.column.valid() && isCharType(declaredText(x.column));
        case Expr::Kind::Subquery: {
            const Select& first = *x.query->selects.front();
            return first.columns.size() == 1 && !first.openColumns && first.columns.front().blankPadded;
        }
        case Expr::Kind::Cast:
            return x.castType == "CHAR" || x.castType == "NCHAR";
        case Expr::Kind::Paren:
            return x.args.size() == 1 && allChar();
        case Expr::Kind::Arithmetic:
            return allChar();
        case Expr::Kind::Call: {
            const Builtin* b = x.function.empty() ? nullptr : findBuiltin(x.function);
            return b && b->keepsChar && !x.args.empty() && x.args.front()->blankPadded;
        }
        default:
            return false;
        }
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
            // A subquery of an ORDER BY reads the columns of the block it orders.
            const bool ordering = !saved.empty() && scope && !x.query->selects.front()->parent;
            if (ordering)
                orderedBlocks_.push_back(scope);
            query(*x.query);
            if (ordering)
                orderedBlocks_.pop_back();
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
    const TableColumns& tables_;
    std::vector<Query*> orderQuery_;   // the query whose ORDER BY is being typed
    Select* where_ = nullptr;          // the block whose WHERE is being typed
    std::map<const Query*, const std::vector<std::string>*> withNames_;   // a WITH query's column list
    std::vector<std::pair<std::string, Query*>> recursive_;   // the WITH queries being typed
    std::vector<Select*> orderedBlocks_;   // the blocks whose ORDER BY subqueries are being typed
    bool inOrderedBlock_ = false;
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
    static const char* const texts[] = {"VARCHAR2", "VARCHAR", "NVARCHAR2", "CHAR", "CHARACTER", "NCHAR", "TEXT",
                                        "CLOB", "NCLOB", "LONG"};
    for (const char* t : texts)
        if (type == t)
            return ValueType::Text;
    return ValueType::Unknown;
}

const Expr* untypedComparisonOperand(const Outline& outline)
{
    if (!outline.typedFromSchema)
        return nullptr;
    const auto unmatched = [&](const Expr& a, const Expr& b) {
        return a.type == ValueType::Unknown && !typeless(a) && b.type != ValueType::Unknown;
    };
    for (const Expr& x : outline.exprs) {
        if (x.kind != Expr::Kind::Compare && x.kind != Expr::Kind::In && x.kind != Expr::Kind::Between)
            continue;
        for (size_t i = 1; i < x.args.size(); ++i) {
            if (unmatched(*x.args[0], *x.args[i]))
                return x.args[0];
            if (unmatched(*x.args[i], *x.args[0]))
                return x.args[i];
        }
    }
    return nullptr;
}

ValueType typeFor(const Expr& x, const char* rule, IfUnknown ifUnknown)
{
    if (x.type == ValueType::Unknown && ifUnknown == IfUnknown::Refuse)
        unimplemented(QStringLiteral("%1 over a value of unknown type").arg(QString::fromUtf8(rule)));
    return x.type;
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
    outline.typedFromSchema = bool(columns);
    Typer(text, columns, binds, tables).statement(outline);
}

void typeExpressions(const SqlText& text, Outline&, const std::vector<Expr*>& exprs, const ColumnTypes& columns,
                     const ParamTypes& binds)
{
    Typer(text, columns, binds, {}).expressions(exprs);
}

} // namespace db::sqlite::dialect
