#include "OutlineParser.h"
#include "../../DbError.h"
#include "platform/db/sqlite/functions/Catalogue.h"
#include "OracleErrors.h"
#include <unordered_set>

namespace db::sqlite::dialect {

namespace {

[[noreturn]] void oracleError(const char* message)
{
    throw DbError(QString::fromLatin1(message));
}

[[noreturn]] void missingExpression() { oracleError("ORA-00936: missing expression"); }
[[noreturn]] void notProperlyEnded() { oracleError("ORA-00933: SQL command not properly ended"); }
[[noreturn]] void missingRightParenthesis() { oracleError("ORA-00907: missing right parenthesis"); }
[[noreturn]] void missingKeyword() { oracleError("ORA-00905: missing keyword"); }
[[noreturn]] void invalidCharacter() { oracleError("ORA-00911: invalid character"); }

// Words that end an expression or a FROM item instead of naming an alias.
bool isReserved(const std::string& upper)
{
    static const std::unordered_set<std::string> words = {
        "SELECT", "FROM",    "WHERE",   "GROUP",     "ORDER",     "BY",      "HAVING",   "UNION",   "INTERSECT",
        "MINUS",  "EXCEPT",  "AND",     "OR",        "NOT",       "IS",      "NULL",     "LIKE",    "IN",
        "BETWEEN", "EXISTS", "CASE",    "WHEN",      "THEN",      "ELSE",    "END",      "AS",      "ON",
        "JOIN",   "LEFT",    "RIGHT",   "FULL",      "INNER",     "OUTER",   "CROSS",    "NATURAL", "USING",
        "DISTINCT", "UNIQUE", "ALL",    "INTO",      "VALUES",    "SET",     "CONNECT",  "START",   "WITH",
        "PRIOR",  "FOR",     "NULLS",   "ASC",       "DESC",      "ESCAPE",  "OVER",     "PARTITION", "FETCH",
        "OFFSET", "RETURNING", "MODEL", "WINDOW",    "ANY",       "SOME",    "PIVOT",    "UNPIVOT", "LIMIT",
        "GLOB",   "REGEXP",  "MATCH",   "ISNULL",    "NOTNULL",   "COLLATE", "SAMPLE",   "LOG",     "KEEP",
        "WITHIN", "INDEXED",
    };
    return words.count(upper) != 0;
}

class Parser {
public:
    Parser(const SqlText& text, const Routines& routines, Outline& outline, int begin, int end)
        : t_(text), routines_(routines), o_(outline), p_(begin), end_(end)
    {
    }

    void statement()
    {
        Statement& s = o_.statement;
        s.verbTok = p_;
        if (word("SELECT") || word("WITH")) {
            s.kind = Statement::Kind::Select;
            s.query = query(nullptr, nullptr);
        } else if (word("INSERT")) {
            insert();
        } else if (word("UPDATE")) {
            update();
        } else if (word("DELETE")) {
            remove();
        } else if (word("CREATE") || word("DROP")) {
            ddl();
        } else if (word("MERGE") || word("ALTER") || word("TRUNCATE") || word("GRANT") || word("REVOKE")
                   || word("COMMENT") || word("LOCK") || word("EXPLAIN") || word("CALL") || word("DECLARE")) {
            unimplemented(QString::fromStdString(upper(p_)));
        } else {
            oracleError("ORA-00900: invalid SQL statement");
        }
        // A closing ';' is tolerated; a second statement after it is not.
        if (sym(";")) {
            ++p_;
            if (more())
                invalidCharacter();
        }
        if (more())
            trailing();
    }

    std::vector<Expr*> arguments()
    {
        std::vector<Expr*> args;
        if (!more())
            return args;
        args.push_back(condition(nullptr));
        while (sym(",")) {
            ++p_;
            args.push_back(condition(nullptr));
        }
        if (more())
            missingRightParenthesis();
        return args;
    }

private:
    // ---- tokens
    bool more() const { return p_ < end_; }
    const Token* at(int k) const { return p_ + k < end_ ? &t_.toks[size_t(p_ + k)] : nullptr; }
    bool isWord(int k, std::string_view w) const { return p_ + k < end_ && t_.isWord(p_ + k, w); }
    bool isSym(int k, std::string_view s) const { return p_ + k < end_ && t_.isSymbol(p_ + k, s); }
    bool word(std::string_view w) const { return isWord(0, w); }
    bool sym(std::string_view s) const { return isSym(0, s); }
    std::string upper(int tok) const { return upperAscii(t_.text(tok)); }
    std::string name(int tok) const { return identifierName(t_.sql, t_.toks[size_t(tok)]); }
    bool isNameToken(int k) const
    {
        const Token* tok = at(k);
        return tok && (tok->kind == TokenKind::Word || tok->kind == TokenKind::Quoted);
    }
    // An identifier that may name a column, table or alias.
    bool isName(int k) const
    {
        const Token* tok = at(k);
        if (!tok)
            return false;
        if (tok->kind == TokenKind::Quoted)
            return true;
        return tok->kind == TokenKind::Word && !isReserved(upper(p_ + k));
    }
    void expectWord(std::string_view w)
    {
        if (!word(w))
            missingKeyword();
        ++p_;
    }
    int closeOf(int k) const
    {
        const Token* tok = at(k);
        if (!tok || tok->match <= p_ + k || tok->match >= end_)
            missingRightParenthesis();
        return tok->match;
    }
    // Reads `each` item of a comma-separated list.
    template <class F>
    void commaSeparated(F&& each)
    {
        for (;;) {
            each();
            if (!sym(","))
                break;
            ++p_;
        }
    }
    // Parses what `f` reads inside the parentheses that close at `close`, and steps past them.
    template <class F>
    void within(int close, F&& f)
    {
        const int saved = end_;
        end_ = close;
        f();
        if (p_ != close)
            missingRightParenthesis();
        end_ = saved;
        p_ = close + 1;
    }
    // Standing on "(": parses its contents with f, then steps past the matching ")".
    template <class F>
    void inParentheses(F&& f)
    {
        within(closeOf(0), [&] {
            ++p_;
            f();
        });
    }
    // What follows a complete statement: Oracle's complaint about it.
    [[noreturn]] void trailing() const
    {
        if (word("FOR"))
            unimplemented(QStringLiteral("FOR UPDATE"));
        if (word("FETCH") || word("OFFSET"))
            unimplemented(QStringLiteral("row limiting clause"));
        if (word("CONNECT") || word("START"))
            unimplemented(QStringLiteral("CONNECT BY"));
        if (word("MODEL"))
            unimplemented(QStringLiteral("MODEL"));
        if (word("PIVOT") || word("UNPIVOT"))
            unimplemented(QStringLiteral("PIVOT"));
        if (word("RETURNING"))
            unimplemented(QStringLiteral("RETURNING"));
        if (at(0)->kind == TokenKind::Symbol && badSymbol(p_))
            invalidCharacter();
        notProperlyEnded();
    }
    bool badSymbol(int tok) const
    {
        static const std::unordered_set<std::string> oracle = {"(", ")", ",", ".", ";", "+", "-", "*", "/", "||",
                                                               "=", "<>", "!=", "^=", "<", ">", "<=", ">="};
        return !oracle.count(std::string(t_.text(tok)));
    }

    // ---- queries
    Query* query(Select* outer, Query* withOwner)
    {
        const NestingLevel level(depth_);
        o_.queries.emplace_back();
        Query* q = &o_.queries.back();
        q->b = p_;
        q->outer = outer;
        q->withOwner = withOwner;
        if (word("WITH")) {
            ++p_;
            if (word("RECURSIVE"))
                notProperlyEnded();
            for (;;) {
                if (!isName(0))
                    missingExpression();
                Query::With w;
                w.name = name(p_);
                ++p_;
                if (sym("(")) {
                    const int close = closeOf(0);
                    ++p_;
                    within(close, [&] {
                        commaSeparated([&] {
                            if (!isName(0))
                                missingExpression();
                            w.columns.push_back(name(p_));
                            ++p_;
                        });
                    });
                }
                expectWord("AS");
                if (!sym("("))
                    missingExpression();
                inParentheses([&] { w.query = query(outer, q); });
                q->with.push_back(w);
                if (!sym(","))
                    break;
                ++p_;
            }
            if (!word("SELECT"))
                missingExpression();
        }
        q->selects.push_back(select(q, outer));
        while (word("UNION") || word("INTERSECT") || word("MINUS") || word("EXCEPT")) {
            if (word("EXCEPT"))
                notProperlyEnded();
            q->setOps.push_back(p_);
            ++p_;
            if (word("ALL")) {
                if (!t_.isWord(p_ - 1, "UNION"))
                    missingExpression();
                ++p_;
            }
            if (sym("("))
                unimplemented(QStringLiteral("query block in parentheses"));
            q->selects.push_back(select(q, outer));
        }
        if (word("ORDER"))
            q->orderBy = orderBy();
        q->e = p_;
        return q;
    }

    Select* select(Query* q, Select* outer)
    {
        o_.selects.emplace_back();
        Select* s = &o_.selects.back();
        s->b = p_;
        s->parent = outer;
        s->query = q;
        if (!word("SELECT"))
            missingExpression();
        ++p_;
        if (word("DISTINCT") || word("ALL")) {
            s->distinct = word("DISTINCT");
            ++p_;
        } else if (word("UNIQUE")) {
            s->uniqueTok = p_;
            s->distinct = true;
            ++p_;
        }
        selectList(*s);
        if (word("INTO") || word("BULK"))
            unimplemented(QStringLiteral("SELECT INTO"));
        if (!word("FROM"))
            oracleError("ORA-00923: FROM keyword not found where expected");
        ++p_;
        fromList(*s);
        for (;;) {
            if (word("WHERE") && !s->where) {
                ++p_;
                s->where = condition(s);
            } else if (word("GROUP") && s->groupBy.empty()) {
                ++p_;
                expectWord("BY");
                s->groupBy.push_back(condition(s));
                while (sym(",")) {
                    ++p_;
                    s->groupBy.push_back(condition(s));
                }
                s->grouped = true;
            } else if (word("HAVING") && !s->having) {
                ++p_;
                s->having = condition(s);
            } else if (word("CONNECT") || word("START")) {
                unimplemented(QStringLiteral("CONNECT BY"));
            } else if (word("MODEL")) {
                unimplemented(QStringLiteral("MODEL"));
            } else {
                break;
            }
        }
        s->e = p_;
        return s;
    }

    void selectList(Select& s)
    {
        commaSeparated([&] {
            SelectItem item;
            item.b = p_;
            if (sym("*")) {
                ++p_;
                item.star = true;
            } else if (starAfterChain(item)) {
                item.star = true;
            } else {
                item.expr = condition(&s);
                if (isConditionCall(*item.expr))
                    invalidIdentifier(item.expr->function);
                if (isCondition(*item.expr))
                    oracleError("ORA-00923: FROM keyword not found where expected");
                if (word("AS")) {
                    ++p_;
                    if (!isName(0))
                        missingExpression();
                }
                if (isName(0)) {
                    item.aliasTok = p_;
                    item.name = name(p_);
                    item.named = true;
                    ++p_;
                }
            }
            item.e = p_;
            s.items.push_back(std::move(item));
        });
    }

    // `t.*` or `schema.t.*`.
    bool starAfterChain(SelectItem& item)
    {
        int k = 0;
        while (isNameToken(k) && isSym(k + 1, ".")) {
            if (isSym(k + 2, "*")) {
                item.starQual = name(p_ + k);
                p_ += k + 3;
                return true;
            }
            k += 2;
        }
        return false;
    }

    void fromList(Select& s)
    {
        commaSeparated([&] {
            FromEntry entry;
            entry.b = p_;
            joinChain(s, entry.chain);
            entry.e = p_;
            s.from.push_back(std::move(entry));
        });
    }

    // source { join source [ON condition | USING (columns)] }
    void joinChain(Select& s, std::vector<Source*>& chain)
    {
        chain.push_back(source(s));
        for (;;) {
            Source::Join join = Source::Join::Inner;
            if (word("NATURAL")) {
                ++p_;
                join = Source::Join::Natural;
            }
            if (word("JOIN")) {
                ++p_;
            } else if ((word("INNER") || word("CROSS")) && isWord(1, "JOIN")) {
                if (word("CROSS"))
                    join = Source::Join::Cross;
                p_ += 2;
            } else if (word("LEFT") || word("RIGHT") || word("FULL")) {
                join = word("LEFT") ? Source::Join::Left : word("RIGHT") ? Source::Join::Right : Source::Join::Full;
                ++p_;
                if (word("OUTER"))
                    ++p_;
                expectWord("JOIN");
            } else {
                if (join == Source::Join::Natural)
                    missingKeyword();
                break;
            }
            Source* other = source(s);
            other->join = join;
            if (word("ON")) {
                ++p_;
                other->on = condition(&s);
            } else if (word("USING")) {
                ++p_;
                if (!sym("("))
                    missingExpression();
                inParentheses([&] {
                    commaSeparated([&] {
                        if (!isName(0))
                            missingExpression();
                        other->usingColumns.push_back(name(p_));
                        ++p_;
                    });
                });
            } else if (join != Source::Join::Cross && join != Source::Join::Natural) {
                missingKeyword();
            }
            chain.push_back(other);
        }
    }

    Source* source(Select& s)
    {
        const NestingLevel level(depth_);
        o_.sources.emplace_back();
        Source* src = &o_.sources.back();
        src->b = p_;
        if (sym("(")) {
            const int close = closeOf(0);
            ++p_;
            if (word("SELECT") || word("WITH")) {
                src->kind = Source::Kind::Derived;
                within(close, [&] { src->query = query(s.parent, s.query); });
            } else {
                src->kind = Source::Kind::Group;
                within(close, [&] { joinChain(s, src->members); });
                if (src->members.size() < 2)
                    missingExpression();
            }
        } else if (isName(0)) {
            tableName(*src);
            if (sym("("))
                unimplemented(QStringLiteral("table function"));
            if (word("PARTITION") || word("SAMPLE"))
                unimplemented(QString::fromStdString(upper(p_)));
            src->alias = src->table;
            // A name of the WITH clause in scope.
            if (src->schema.empty())
                for (Query* q = s.query; q && !src->query; q = q->withOwner)
                    for (const Query::With& w : q->with)
                        if (w.name == src->table)
                            src->query = w.query;
        } else {
            if (word("TABLE") || word("LATERAL"))
                unimplemented(QString::fromStdString(upper(p_)));
            missingExpression();
        }
        // Oracle takes no AS before a table alias.
        if (word("AS"))
            notProperlyEnded();
        if (isName(0)) {
            src->alias = name(p_);
            ++p_;
        }
        src->e = p_;
        if (src->kind != Source::Kind::Group)
            s.sources.push_back(src);
        return src;
    }

    std::vector<OrderItem> orderBy(Select* scope = nullptr)
    {
        ++p_;
        if (word("SIBLINGS"))
            unimplemented(QStringLiteral("ORDER SIBLINGS BY"));
        expectWord("BY");
        std::vector<OrderItem> items;
        commaSeparated([&] {
            OrderItem item;
            item.b = p_;
            item.expr = condition(scope);
            if (word("ASC") || word("DESC")) {
                item.directionTok = p_;
                ++p_;
            }
            if (word("NULLS")) {
                ++p_;
                if (!word("FIRST") && !word("LAST"))
                    missingKeyword();
                ++p_;
                item.nulls = true;
            }
            item.e = p_;
            items.push_back(item);
        });
        return items;
    }

    // ---- DML
    Source* target()
    {
        if (!isName(0))
            missingExpression();
        o_.sources.emplace_back();
        Source* src = &o_.sources.back();
        src->b = p_;
        tableName(*src);
        src->alias = src->table;
        src->e = p_;
        return src;
    }

    // [schema.]table; a database link is not run here.
    void tableName(Source& src)
    {
        src.quotedTable = at(0)->kind == TokenKind::Quoted;
        src.table = name(p_);
        ++p_;
        if (sym(".") && isNameToken(1)) {
            src.schema = src.table;
            src.quotedTable = at(1)->kind == TokenKind::Quoted;
            src.table = name(p_ + 1);
            p_ += 2;
        }
        if (sym(".") || sym("@"))
            unimplemented(QStringLiteral("database link"));
    }

    Select* targetBlock(Source* target)
    {
        o_.selects.emplace_back();
        Select* s = &o_.selects.back();
        s->sources.push_back(target);
        return s;
    }

    void insert()
    {
        Statement& st = o_.statement;
        st.kind = Statement::Kind::Insert;
        ++p_;
        if (word("ALL") || word("FIRST"))
            unimplemented(QStringLiteral("multitable INSERT"));
        expectWord("INTO");
        st.target = target();
        st.targetBlock = targetBlock(st.target);
        if (isName(0))
            unimplemented(QStringLiteral("INSERT target alias"));
        if (sym("(")) {
            const int close = closeOf(0);
            ++p_;
            within(close, [&] {
                commaSeparated([&] {
                    if (!isName(0))
                        missingExpression();
                    st.insertColumns.push_back(name(p_));
                    ++p_;
                });
            });
        }
        if (word("VALUES")) {
            ++p_;
            if (!sym("("))
                missingExpression();
            inParentheses([&] {
                commaSeparated([&] {
                    st.values.push_back(condition(nullptr));
                });
            });
        } else if (word("SELECT") || word("WITH")) {
            st.query = query(nullptr, nullptr);
        } else {
            missingKeyword();
        }
    }

    // UPDATE and DELETE may name an alias after the table.
    void dmlAlias(Statement& st)
    {
        if (word("AS"))
            notProperlyEnded();
        if (isName(0)) {
            st.aliasTok = p_;
            st.target->alias = name(p_);
            ++p_;
        }
        st.target->e = p_;
    }

    void update()
    {
        Statement& st = o_.statement;
        st.kind = Statement::Kind::Update;
        ++p_;
        st.target = target();
        dmlAlias(st);
        st.targetBlock = targetBlock(st.target);
        expectWord("SET");
        commaSeparated([&] {
            if (sym("("))
                unimplemented(QStringLiteral("UPDATE SET of a column list"));
            if (!isName(0))
                missingExpression();
            Assignment a;
            a.firstTok = p_;
            a.columnTok = p_;
            a.column = name(p_);
            ++p_;
            while (sym(".") && isNameToken(1)) {
                a.qualifier.push_back(a.column);
                a.columnTok = p_ + 1;
                a.column = name(p_ + 1);
                p_ += 2;
            }
            if (!sym("="))
                missingKeyword();
            ++p_;
            a.value = condition(st.targetBlock);
            st.assignments.push_back(a);
        });
        if (word("WHERE")) {
            ++p_;
            st.where = condition(st.targetBlock);
        }
    }

    void remove()
    {
        Statement& st = o_.statement;
        st.kind = Statement::Kind::Delete;
        ++p_;
        st.deleteHasFrom = word("FROM");
        if (st.deleteHasFrom)
            ++p_;
        st.target = target();
        dmlAlias(st);
        st.targetBlock = targetBlock(st.target);
        if (word("WHERE")) {
            ++p_;
            st.where = condition(st.targetBlock);
        }
    }

    // CREATE TABLE/VIEW/INDEX and DROP TABLE/VIEW/INDEX; the query of CREATE ... AS is rewritten
    // as any query, the column definitions pass as written.
    void ddl()
    {
        Statement& st = o_.statement;
        st.kind = Statement::Kind::Ddl;
        const bool create = word("CREATE");
        ++p_;
        if (create && word("OR"))
            unimplemented(QStringLiteral("CREATE OR REPLACE"));
        if (create && word("UNIQUE"))
            ++p_;
        if (!(word("TABLE") || word("VIEW") || word("INDEX")))
            unimplemented(QStringLiteral("%1 %2").arg(create ? QStringLiteral("CREATE") : QStringLiteral("DROP"),
                                                     QString::fromStdString(more() ? upper(p_) : std::string())));
        const bool index = word("INDEX");
        ++p_;
        if (word("IF"))
            notProperlyEnded();
        target();
        if (!create) {
            if (word("CASCADE") || word("PURGE"))
                ++p_;
            return;
        }
        if (index) {
            expectWord("ON");
            if (!isName(0))
                missingExpression();
            ++p_;
            if (!sym("("))
                missingExpression();
            p_ = closeOf(0) + 1;
            return;
        }
        if (sym("(")) {
            const int close = closeOf(0);
            for (int k = p_ + 1; k < close; ++k)
                if (t_.toks[size_t(k)].kind == TokenKind::Symbol && badSymbol(k))
                    invalidCharacter();
            p_ = close + 1;
        }
        if (word("AS")) {
            ++p_;
            st.query = query(nullptr, nullptr);
        } else if (word("WITHOUT") || word("STRICT")) {
            notProperlyEnded();
        }
    }

    // ---- conditions and expressions, from the loosest operator to the tightest
    static bool isCondition(const Expr& x)
    {
        switch (x.kind) {
        case Expr::Kind::Compare:
        case Expr::Kind::And:
        case Expr::Kind::Or:
        case Expr::Kind::Not:
        case Expr::Kind::IsNull:
        case Expr::Kind::Like:
        case Expr::Kind::In:
        case Expr::Kind::Between:
        case Expr::Kind::Exists:
            return true;
        case Expr::Kind::Call:
            return isConditionCall(x);
        default:
            return false;
        }
    }
    static bool isConditionCall(const Expr& x)
    {
        if (x.kind != Expr::Kind::Call || x.function.empty())
            return false;
        const Builtin* b = findBuiltin(x.function);
        return b && b->condition;
    }

    Expr* condition(Select* scope)
    {
        Select* saved = scope_;
        scope_ = scope;
        Expr* x = disjunction();
        scope_ = saved;
        return x;
    }
    Expr* expr() { return disjunction(); }

    // One node for a chain of OR, or of AND, over the next tighter level.
    Expr* chain(Expr::Kind kind, std::string_view keyword, Expr* (Parser::*next)())
    {
        Expr* x = (this->*next)();
        if (!word(keyword))
            return x;
        Expr* node = o_.newExpr(kind, x->b);
        node->args.push_back(x);
        while (word(keyword)) {
            ++p_;
            node->args.push_back((this->*next)());
        }
        node->e = p_;
        return node;
    }
    Expr* disjunction() { return chain(Expr::Kind::Or, "OR", &Parser::conjunction); }
    Expr* conjunction() { return chain(Expr::Kind::And, "AND", &Parser::negation); }

    Expr* negation()
    {
        if (!word("NOT"))
            return predicate();
        const NestingLevel level(depth_);
        Expr* node = o_.newExpr(Expr::Kind::Not, p_);
        ++p_;
        node->args.push_back(negation());
        node->e = p_;
        return node;
    }

    // A call of a condition (REGEXP_LIKE) stands alone where a condition does; as an operand
    // or a value Oracle does not know it.
    Expr* predicate()
    {
        const size_t mark = conditionCalls_.size();
        Expr* x = predicateForm();
        if (conditionCalls_.size() > mark && conditionCalls_.back() == x)
            conditionCalls_.pop_back();
        if (conditionCalls_.size() > mark)
            invalidIdentifier(conditionCalls_[mark]->function);
        return x;
    }

    Expr* predicateForm()
    {
        Expr* l = additive();
        static const char* const ops[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
        for (const char* op : ops) {
            if (!sym(op))
                continue;
            Expr* node = o_.newExpr(Expr::Kind::Compare, l->b);
            node->op = p_;
            node->args.push_back(l);
            ++p_;
            if (word("ANY") || word("ALL") || word("SOME")) {
                ++p_;
                node->quantified = true;
                listOrSubquery(*node);
            } else {
                node->args.push_back(additive());
            }
            node->e = p_;
            return node;
        }
        bool negated = false;
        if (word("NOT") && (isWord(1, "LIKE") || isWord(1, "IN") || isWord(1, "BETWEEN"))) {
            negated = true;
            ++p_;
        }
        Expr* node = nullptr;
        if (word("IS")) {
            node = o_.newExpr(Expr::Kind::IsNull, l->b);
            node->op = p_;
            ++p_;
            if (word("NOT")) {
                node->negated = true;
                ++p_;
            }
            if (!word("NULL"))
                missingKeyword();
            ++p_;
            node->args.push_back(l);
        } else if (word("LIKE")) {
            node = o_.newExpr(Expr::Kind::Like, l->b);
            node->op = p_;
            ++p_;
            node->args = {l, additive()};
            if (word("ESCAPE")) {
                ++p_;
                node->args.push_back(additive());
            }
        } else if (word("IN")) {
            node = o_.newExpr(Expr::Kind::In, l->b);
            node->op = p_;
            ++p_;
            node->args.push_back(l);
            listOrSubquery(*node);
        } else if (word("BETWEEN")) {
            node = o_.newExpr(Expr::Kind::Between, l->b);
            node->op = p_;
            ++p_;
            node->args.push_back(l);
            node->args.push_back(additive());
            expectWord("AND");
            node->args.push_back(additive());
        } else if (word("LIKE2") || word("LIKE4") || word("LIKEC") || word("REGEXP_LIKE")) {
            unimplemented(QString::fromStdString(upper(p_)));
        } else if (word("GLOB") || word("REGEXP") || word("MATCH") || word("ISNULL") || word("NOTNULL")
                   || word("COLLATE")) {
            notProperlyEnded();
        } else {
            if (negated)
                missingKeyword();
            return l;
        }
        node->negated = node->negated || negated;
        node->e = p_;
        return node;
    }

    // `(subquery)` or `(a, b, ...)` after IN, ANY, ALL.
    void listOrSubquery(Expr& node)
    {
        if (!sym("("))
            missingExpression();
        const int close = closeOf(0);
        ++p_;
        if (word("SELECT") || word("WITH")) {
            within(close, [&] { node.query = query(scope_, scope_ ? scope_->query : nullptr); });
            return;
        }
        within(close, [&] {
            commaSeparated([&] {
                node.args.push_back(additive());
            });
        });
    }

    Expr* additive()
    {
        Expr* x = multiplicative();
        while (sym("+") || sym("-") || sym("||")) {
            Expr* node = o_.newExpr(Expr::Kind::Arithmetic, x->b);
            node->op = p_;
            ++p_;
            node->args = {x, multiplicative()};
            node->e = p_;
            x = node;
        }
        if (more() && at(0)->kind == TokenKind::Symbol && badSymbol(p_))
            invalidCharacter();
        return x;
    }

    Expr* multiplicative()
    {
        Expr* x = unary();
        while (sym("*") || sym("/")) {
            Expr* node = o_.newExpr(Expr::Kind::Arithmetic, x->b);
            node->op = p_;
            ++p_;
            node->args = {x, unary()};
            node->e = p_;
            x = node;
        }
        return x;
    }

    Expr* unary()
    {
        const NestingLevel level(depth_);
        if (sym("-") || sym("+")) {
            Expr* node = o_.newExpr(Expr::Kind::Negate, p_);
            node->op = p_;
            ++p_;
            node->args.push_back(unary());
            node->e = p_;
            return node;
        }
        if (word("PRIOR"))
            unimplemented(QStringLiteral("CONNECT BY"));
        return primary();
    }

    Expr* primary()
    {
        const Token* tok = at(0);
        if (!tok)
            missingExpression();
        Expr* x = nullptr;
        switch (tok->kind) {
        case TokenKind::Number:
            x = o_.newExpr(Expr::Kind::Number, p_);
            x->type = ValueType::Number;
            ++p_;
            break;
        case TokenKind::String:
            x = o_.newExpr(stringValue(t_.sql, *tok).empty() ? Expr::Kind::Null : Expr::Kind::String, p_);
            ++p_;
            break;
        case TokenKind::Param:
            x = o_.newExpr(Expr::Kind::Bind, p_);
            ++p_;
            break;
        case TokenKind::Symbol:
            if (sym("("))
                return parenthesised();
            if (badSymbol(p_))
                invalidCharacter();
            missingExpression();
        case TokenKind::Word:
            if (word("CASE"))
                return caseExpr();
            if (word("EXISTS")) {
                x = o_.newExpr(Expr::Kind::Exists, p_);
                ++p_;
                if (!sym("(") || !(isWord(1, "SELECT") || isWord(1, "WITH")))
                    missingExpression();
                inParentheses([&] { x->query = query(scope_, scope_ ? scope_->query : nullptr); });
                break;
            }
            if (word("NULL")) {
                x = o_.newExpr(Expr::Kind::Null, p_);
                ++p_;
                break;
            }
            if (word("CAST") && isSym(1, "("))
                return cast();
            if (word("TRIM") && isSym(1, "("))
                return trim();
            if (word("EXTRACT") && isSym(1, "("))
                return extract();
            if (word("DATE") && at(1) && at(1)->kind == TokenKind::String) {
                x = o_.newExpr(Expr::Kind::DateLiteral, p_);
                p_ += 2;
                break;
            }
            if ((word("TIMESTAMP") || word("INTERVAL")) && at(1) && at(1)->kind == TokenKind::String)
                unimplemented(QString::fromStdString(upper(p_)) + QStringLiteral(" literal"));
            if (isReserved(upper(p_))) {
                // LOG(n2, n1) is Oracle's function, though LOG is a word of other clauses here.
                if (isSym(1, "(") && isUnimplementedBuiltin(upper(p_)))
                    unimplemented(QString::fromStdString(upper(p_)));
                missingExpression();
            }
            return nameOrCall();
        case TokenKind::Quoted:
            return nameOrCall();
        }
        x->e = p_;
        return x;
    }

    Expr* parenthesised()
    {
        const int close = closeOf(0);
        if (isWord(1, "SELECT") || isWord(1, "WITH")) {
            Expr* x = o_.newExpr(Expr::Kind::Subquery, p_);
            ++p_;
            within(close, [&] { x->query = query(scope_, scope_ ? scope_->query : nullptr); });
            x->e = p_;
            return x;
        }
        Expr* x = o_.newExpr(Expr::Kind::Paren, p_);
        ++p_;
        within(close, [&] {
            commaSeparated([&] {
                x->args.push_back(expr());
            });
        });
        x->e = p_;
        return x;
    }

    Expr* caseExpr()
    {
        Expr* x = o_.newExpr(Expr::Kind::Case, p_);
        ++p_;
        if (!word("WHEN")) {
            x->simpleCase = true;
            x->args.push_back(additive());
        }
        if (!word("WHEN"))
            missingKeyword();
        while (word("WHEN")) {
            ++p_;
            x->args.push_back(expr());
            expectWord("THEN");
            x->args.push_back(expr());
        }
        if (word("ELSE")) {
            ++p_;
            x->hasElse = true;
            x->args.push_back(expr());
        }
        expectWord("END");
        x->e = p_;
        return x;
    }

    Expr* cast()
    {
        Expr* x = o_.newExpr(Expr::Kind::Cast, p_);
        ++p_;
        const int close = closeOf(0);
        ++p_;
        within(close, [&] {
            if (word("MULTISET"))
                unimplemented(QStringLiteral("CAST MULTISET"));
            x->args.push_back(additive());
            expectWord("AS");
            if (!more() || at(0)->kind != TokenKind::Word)
                oracleError("ORA-00902: invalid datatype");
            x->castType = upper(p_);
            x->castTypeB = p_;
            p_ = close;
            x->castTypeE = close;
        });
        x->e = p_;
        return x;
    }

    // TRIM([LEADING | TRAILING | BOTH] [char FROM] source)
    Expr* trim()
    {
        Expr* x = o_.newExpr(Expr::Kind::Trim, p_);
        ++p_;
        inParentheses([&] {
            bool mode = false;
            if (word("LEADING") || word("TRAILING") || word("BOTH")) {
                x->trimMode = upper(p_);
                mode = true;
                ++p_;
            }
            if (mode && word("FROM")) {
                ++p_;
                x->args.push_back(additive());
                return;
            }
            Expr* first = additive();
            if (word("FROM")) {
                ++p_;
                x->args.push_back(additive());
                x->args.push_back(first);
            } else {
                if (mode)
                    missingKeyword();
                x->args.push_back(first);
            }
        });
        x->e = p_;
        return x;
    }

    // EXTRACT(field FROM source)
    Expr* extract()
    {
        static const std::unordered_set<std::string> fields = {
            "YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND",
            "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TIMEZONE_REGION", "TIMEZONE_ABBR",
        };
        Expr* x = o_.newExpr(Expr::Kind::Extract, p_);
        ++p_;
        inParentheses([&] {
            if (!more() || at(0)->kind != TokenKind::Word || !fields.count(upper(p_)) || !isWord(1, "FROM"))
                missingRightParenthesis();   // read as a call's arguments, FROM ends them too soon
            x->field = upper(p_);
            p_ += 2;
            x->args.push_back(additive());
        });
        x->e = p_;
        return x;
    }

    Expr* nameOrCall()
    {
        Expr* x = o_.newExpr(Expr::Kind::Name, p_);
        for (;;) {
            x->parts.push_back(name(p_));
            x->partToks.push_back(p_);
            x->quoted.push_back(at(0)->kind == TokenKind::Quoted);
            ++p_;
            if (!(sym(".") && isNameToken(1)))
                break;
            ++p_;
        }
        if (sym("."))
            missingExpression();
        std::string dotted = x->parts.front();
        for (size_t i = 1; i < x->parts.size(); ++i)
            dotted += "." + x->parts[i];
        const bool quoted = x->quoted.front();
        if (sym("(") && isSym(1, "+") && isSym(2, ")")) {
            x->outerMark = p_;
            p_ += 3;
        } else if (sym("(")) {
            return call(x, dotted);
        } else if (x->parts.size() == 1 && !quoted) {
            const std::string& n = x->parts.front();
            if (n == "SYSDATE")
                x->pseudo = Expr::Pseudo::Sysdate;
            else if (n == "USER")
                x->pseudo = Expr::Pseudo::User;
            else if (n == "ROWNUM")
                x->pseudo = Expr::Pseudo::Rownum;
            else if (n == "ROWID")
                x->pseudo = Expr::Pseudo::Rowid;
            else if (n == "LEVEL" || n == "CONNECT_BY_ROOT" || n == "CONNECT_BY_ISLEAF")
                unimplemented(QStringLiteral("CONNECT BY"));
            else if (n == "SYSTIMESTAMP" || n == "CURRENT_TIMESTAMP" || n == "LOCALTIMESTAMP" || n == "CURRENT_DATE"
                     || n == "SESSIONTIMEZONE" || n == "DBTIMEZONE" || n == "UID")
                unimplemented(QString::fromStdString(n));
        } else if (x->parts.size() > 1) {
            const std::string& last = x->parts.back();
            if (!x->quoted.back() && (last == "NEXTVAL" || last == "CURRVAL")) {
                x->pseudo = last == "NEXTVAL" ? Expr::Pseudo::NextVal : Expr::Pseudo::CurrVal;
            } else if (!x->quoted.back() && last == "ROWID") {
                x->pseudo = Expr::Pseudo::Rowid;
            } else if (const ServerModel::Routine* r = routines_.find(dotted)) {
                if (r->procedure)
                    invalidIdentifier(dotted);
                x->pseudo = Expr::Pseudo::Routine;
                x->routine = r;
            }
        }
        x->e = p_;
        return x;
    }

    Expr* call(Expr* x, const std::string& dotted)
    {
        x->kind = Expr::Kind::Call;
        x->op = p_;
        const Builtin* builtin = nullptr;
        if (x->parts.size() > 1 || x->quoted.front()) {
            x->routine = routines_.find(dotted);
            if (!x->routine || x->routine->procedure)
                invalidIdentifier(dotted);
        } else {
            x->function = dotted;
            builtin = findBuiltin(dotted);
            if (!builtin && isUnimplementedBuiltin(dotted))
                unimplemented(QString::fromStdString(dotted));
            if (builtin && builtin->condition)
                conditionCalls_.push_back(x);
            if (!builtin) {
                x->routine = routines_.find(dotted);
                if (!x->routine || x->routine->procedure)
                    invalidIdentifier(dotted);
                x->function.clear();
            }
        }
        const int close = closeOf(0);
        x->close = close;
        ++p_;
        within(close, [&] {
            if (sym("*")) {
                if (x->function != "COUNT")
                    missingExpression();
                x->star = true;
                ++p_;
                return;
            }
            if (word("DISTINCT") || word("UNIQUE") || word("ALL")) {
                if (!builtin || !builtin->aggregate)
                    missingExpression();
                if (word("UNIQUE"))
                    unimplemented(QStringLiteral("UNIQUE in an aggregate"));
                x->distinct = word("DISTINCT");
                ++p_;
            }
            if (!more())
                return;
            commaSeparated([&] {
                if (isNameToken(0) && isSym(1, "=>"))
                    unimplemented(QStringLiteral("named arguments"));
                Expr* a = expr();
                if (isConditionCall(*a))
                    invalidIdentifier(a->function);
                if (isCondition(*a))
                    missingRightParenthesis();
                x->args.push_back(a);
            });
        });
        const int count = int(x->args.size()) + (x->star ? 1 : 0);
        if (builtin && (count < builtin->minArgs || (builtin->maxArgs >= 0 && count > builtin->maxArgs)))
            oracleError(count < builtin->minArgs ? "ORA-00938: not enough arguments for function"
                                                 : "ORA-00939: too many arguments for function");
        if (x->routine && x->routine->argCount >= 0 && count != x->routine->argCount)
            throw DbError(QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to '%1'")
                              .arg(routineShortName(*x->routine)));
        if (word("OVER")) {
            if (!builtin || !(builtin->aggregate || builtin->analyticOnly))
                notProperlyEnded();
            x->analytic = true;
            ++p_;
            if (!sym("("))
                missingExpression();
            const int windowClose = closeOf(0);
            ++p_;
            within(windowClose, [&] { window(*x); });
        } else if (builtin && builtin->analyticOnly) {
            missingKeyword();
        }
        if (word("KEEP") || word("WITHIN"))
            unimplemented(QString::fromStdString(upper(p_)) + QStringLiteral(" clause"));
        x->e = p_;
        return x;
    }

    // PARTITION BY and ORDER BY of an analytic function; a frame is written alike in both dialects.
    void window(Expr& x)
    {
        if (word("PARTITION")) {
            ++p_;
            expectWord("BY");
            commaSeparated([&] {
                x.window.push_back(expr());
            });
        }
        if (word("ORDER")) {
            windowOrders_.push_back(orderBy(scope_));
            for (const OrderItem& item : windowOrders_.back())
                x.window.push_back(item.expr);
        }
        if (word("ROWS") || word("RANGE"))
            p_ = end_;
    }

public:
    // The ORDER BY of each analytic clause, for the passes that rewrite sort orders.
    std::vector<std::vector<OrderItem>> windowOrders_;

private:
    const SqlText& t_;
    const Routines& routines_;
    Outline& o_;
    int p_;
    int end_;
    Select* scope_ = nullptr;
    int depth_ = 0;   // levels of nesting being parsed
    std::vector<Expr*> conditionCalls_;   // condition calls not yet standing as a condition
};

} // namespace

void parseStatement(const SqlText& text, const Routines& routines, Outline& outline, int begin, int end)
{
    Parser parser(text, routines, outline, begin, end);
    parser.statement();
    outline.windowOrders = std::move(parser.windowOrders_);
}

std::vector<Expr*> parseArguments(const SqlText& text, const Routines& routines, Outline& outline, int begin, int end)
{
    Parser parser(text, routines, outline, begin, end);
    std::vector<Expr*> args = parser.arguments();
    outline.windowOrders = std::move(parser.windowOrders_);
    return args;
}

} // namespace db::sqlite::dialect
