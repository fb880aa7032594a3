/*
 * Turns one Oracle-dialect statement into SQLite text plus facts about its result columns.
 * rewriteOracle lexes the text once and sends SET ROLE, BEGIN blocks and plain COMMIT or ROLLBACK
 * down their own paths; every other statement gets renameTokens and then a Parser run over the
 * same token vector. Each change is a replacement recorded in one TextEdits over the original
 * bytes and rendered only at the end, so a ParseFailure can truncate the list back to the count
 * taken after the renames. While parsing, block_ points at the innermost query block; markers and
 * date-dependent rewrites collect there and are settled when that block's FROM list is complete.
 * Result columns' date-ness and table origins travel up through QueryResult into RewrittenSql.
 */
#include "OracleRewriter.h"
#include "../DbError.h"
#include "ServerModel.h"
#include "SqlLexer.h"
#include "TextEdits.h"
#include <algorithm>
#include <unordered_set>

// The Oracle dialect front end: one pass over the tokens renames what SQLite knows under other
// names (package members, SYSDATE, USER, parameters), then a small recursive-descent parser of
// SELECT, INSERT, UPDATE and DELETE makes the structural rewrites (outer joins, || chains, null
// ordering, single-row subqueries, Oracle's implicit date conversions, which a plain column's
// declared type decides once its query block's FROM list is known). A statement the parser
// does not understand keeps only the renames and reaches SQLite otherwise as written, so it
// fails there if it is invalid; no rewrite is ever made on a guess.

namespace db::sqlite {

namespace {

using Piece = TextEdits::Piece;

// Thrown when a statement leaves the subset the parser knows.
struct ParseFailure {};

// True only for a Symbol token whose text tokenIs accepts as s, so a word or quoted name spelled
// the same never matches.
bool isSymbol(std::string_view sql, const Token& t, std::string_view s)
{
    return t.kind == TokenKind::Symbol && tokenIs(sql, t, s);
}

// Like isSymbol, but only for Word tokens; a quoted identifier that spells a keyword is never
// taken for that keyword.
bool isWordToken(std::string_view sql, const Token& t, std::string_view w)
{
    return t.kind == TokenKind::Word && tokenIs(sql, t, w);
}

// Quoted identifiers count as names here, so a dotted chain may mix quoted and plain parts, as in
// "Pkg".proc.
bool isNameToken(const Token& t)
{
    return t.kind == TokenKind::Word || t.kind == TokenKind::Quoted;
}

// Built once on first use. Parser::isName refuses these words as identifiers, which is how `FROM t
// WHERE ...` keeps WHERE from being read as the alias of t. Entries are upper case and compared
// after upperAscii.
const std::unordered_set<std::string>& reservedWords()
{
    static const std::unordered_set<std::string> words = {
        "SELECT", "FROM",    "WHERE",   "GROUP",  "ORDER",   "BY",        "HAVING",  "UNION",   "INTERSECT",
        "MINUS",  "EXCEPT",  "AND",     "OR",     "NOT",     "IS",        "NULL",    "LIKE",    "IN",
        "BETWEEN", "EXISTS", "CASE",    "WHEN",   "THEN",    "ELSE",      "END",     "AS",      "ON",
        "JOIN",   "LEFT",    "RIGHT",   "FULL",   "INNER",   "OUTER",     "CROSS",   "NATURAL", "USING",
        "DISTINCT", "UNIQUE", "ALL",    "INTO",   "VALUES",  "SET",       "CONNECT", "START",   "WITH",
        "PRIOR",  "FOR",     "NULLS",   "ASC",    "DESC",    "ESCAPE",    "OVER",    "PARTITION", "FETCH",
        "OFFSET", "RETURNING", "MODEL", "WINDOW", "ANY",     "SOME",
    };
    return words;
}

// A call to one of these names marks its query level as aggregating, which feeds
// QueryResult::singleRow and so decides whether a scalar subquery needs wrapping.
const std::unordered_set<std::string>& aggregateFunctions()
{
    static const std::unordered_set<std::string> names = {"COUNT", "SUM", "AVG", "MIN", "MAX", "STDDEV",
                                                          "VARIANCE", "MEDIAN"};
    return names;
}

// Computed once per token vector so Parser::reserved is a plain index lookup. The longest listed
// word has nine letters, so words longer than ten bytes are skipped without being upper-cased and
// no match is lost.
std::vector<bool> reservedTokens(std::string_view sql, const std::vector<Token>& toks)
{
    std::vector<bool> flags(toks.size(), false);
    for (size_t i = 0; i < toks.size(); ++i)
        flags[i] = toks[i].kind == TokenKind::Word && toks[i].end - toks[i].begin <= 10
            && reservedWords().count(upperAscii(tokenText(sql, toks[i]))) != 0;
    return flags;
}

// Line and column (1-based, in characters) of a byte offset, as Oracle reports them for blocks.
QString position(std::string_view sql, int offset)
{
    int line = 1;
    int column = 1;
    for (int i = 0; i < offset; ++i) {
        const unsigned char c = static_cast<unsigned char>(sql[size_t(i)]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// Never returns: it throws a DbError with the PLS text after the ORA-06550 position, so callers
// use it as a guard that ends the rewrite.
[[noreturn]] void plsError(std::string_view sql, int offset, const QString& pls)
{
    throw DbError(QStringLiteral("ORA-06550: %1:\n%2").arg(position(sql, offset), pls));
}

// The model's routines by Oracle name, for the lookup of every dotted name of a statement.
class Routines {
public:
    // Keys are the model's names converted to std::string; emplace keeps the first routine under a
    // name, so a later duplicate is ignored.
    explicit Routines(const ServerModel& model)
    {
        for (const auto& [name, routine] : model.routines())
            byName_.emplace(name.toStdString(), &routine);
    }
    // Exact match on the given text; nullptr means the dotted name is no routine, and callers then
    // treat it as a column or report it as undeclared.
    const ServerModel::Routine* find(const std::string& upperName) const
    {
        const auto it = byName_.find(upperName);
        return it == byName_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, const ServerModel::Routine*> byName_;
};

// A declared column type that holds dates ("DATE", "TIMESTAMP(6)").
bool isDateType(const std::string& declared)
{
    // Only the text before any '(' is compared, trimmed and upper-cased: "timestamp(6) " gives
    // TIMESTAMP, and any type starting with TIMESTAMP counts too.
    const QString type = QString::fromStdString(declared).section(QLatin1Char('('), 0, 0).trimmed().toUpper();
    return type == QLatin1String("DATE") || type.startsWith(QLatin1String("TIMESTAMP"));
}

QString routineShortName(const ServerModel::Routine& r)
{
    // The part after the last dot, PKG.PROC giving PROC; a name with no dot comes back whole. Used
    // in the error messages that name a routine.
    return r.oracleName.section(QLatin1Char('.'), -1);
}

// ---- expressions and query blocks ---------------------------------------------------------

// Where a value comes from: a column named `qual.column` in its query block, or, once
// resolved against the FROM list, a table column.
struct Origin {
    // False when the value is not one column's value, or when resolveOrigin could not trace it.
    bool valid = false;
    // Once set, only `table` matters; qual and column are left empty.
    bool resolved = false;
    std::string qual;
    std::string column;
    // Schema, table and column of the base table the value comes from, possibly traced through
    // derived tables.
    RewrittenSql::Origin table;
};

struct Expr {
    int b = 0;                      // token range [b, e)
    int e = 0;
    bool dateish = false;           // a date by its form (SYSDATE, TO_DATE, a date parameter...)
    bool aggregate = false;         // holds an aggregate of this query level
    bool stringLiteral = false;     // one non-empty text literal
    bool column = false;            // a plain column reference, named in `origin`
    // Set only by compare; outerJoins moves a marked conjunct only when it is such a bare
    // comparison.
    bool comparison = false;
    int marks = 0;                  // (+) markers at this query level
    bool marksMovable = true;       // every marker sits where an outer-join condition may have it
    std::vector<int> quals;         // qualifier tokens of the column references (-1 when unqualified)
    std::vector<int> markToks;      // the '(' of each (+)
    std::string outerAlias;         // a movable outer-join condition on this table
    std::vector<std::string> joinQuals;  // what its other side refers to
    Origin origin;                  // the column the value is, when it is one column's value
    // The column that makes the value a date when it is one: the column itself, or a value
    // that has its type (MAX(d), NVL(d, x), d + 1, CASE ... THEN d ...).
    Origin dateColumn;
};

// Merges what a child contributes upward: aggregate flags, marker counts, movability, qualifier
// tokens and marker tokens. Date-ness, origins and literal flags are left for the caller to
// decide, since they depend on the operator.
void absorb(Expr& to, const Expr& from)
{
    to.aggregate = to.aggregate || from.aggregate;
    to.marks += from.marks;
    to.marksMovable = to.marksMovable && from.marksMovable;
    to.quals.insert(to.quals.end(), from.quals.begin(), from.quals.end());
    to.markToks.insert(to.markToks.end(), from.markToks.begin(), from.markToks.end());
}

// The expression becomes an inner node: no longer a literal, a column or a condition.
void becomeNode(Expr& x)
{
    // Keeps b, e, marks, quals and aggregate so a node still reports the markers below it;
    // clearing outerAlias means only a bare comparison can be moved as an outer-join condition.
    x.origin = Origin();
    x.dateColumn = Origin();
    x.dateish = false;
    x.stringLiteral = false;
    x.column = false;
    x.comparison = false;
    x.outerAlias.clear();
}

// A node through which an outer-join marker cannot be moved (OR, NOT, CASE, parentheses...).
void seal(Expr& x)
{
    // An expression without markers stays movable, so sealing matters only where a (+) sits below
    // the node.
    if (x.marks)
        x.marksMovable = false;
}

struct ItemInfo {
    std::string name;       // the result column's name as the engine reports it
    // True by form, or after resolve because the derived-table column it names is a date.
    bool dateish = false;
    // A `*` or `t.*` item; resolve expands it only over derived tables, whose columns are known.
    bool star = false;
    std::string starQual;   // "" for a bare *
    // refQual and refName then hold the qualifier and column as written, for matching against a
    // derived table's items.
    bool ref = false;       // a plain column reference
    std::string refQual;
    std::string refName;
    Origin origin;
    Origin dateColumn;      // see Expr::dateColumn
};

struct FromItem {
    // Token range; for an entry of Block::list it runs over the joins attached to the item as
    // well.
    int b = 0;              // tokens
    int e = 0;
    std::string alias;
    std::string schema;     // a table reference's schema and table
    std::string table;
    bool simple = false;    // a plain table reference with no join attached
    // A parenthesised subquery; tableRef gives it no table, so its alias is the only name it can
    // be found by.
    bool derived = false;
    std::vector<ItemInfo> items;   // a derived table's columns
};

// A rewrite that depends on whether a column is a date, settled once the FROM list is known.
struct Pending {
    enum class Action {
        DateText,       // TO_CHAR(column): the session's date format when it is a date
        WrapDateText,   // an operand of ||: written in the session's date format when it is a date
        DateLiteral,    // a text compared with the column: read as a date when it is a date
    };
    Action action;
    Origin column;
    int begin;          // bytes the rewrite covers
    int end;
};

struct Block {
    // (+) markers counted by nameOrCall while this block is current; markers in a nested subquery
    // count toward that subquery's own block.
    int marks = 0;
    std::vector<FromItem> list;     // the comma-separated FROM items
    // Each reference gets an entry from tableRef, holding only that reference's own tokens.
    std::vector<FromItem> sources;  // every table reference, joined ones included
    // Filled by defer and deferDate and emptied by settle, which forwards entries naming no table
    // here to the enclosing block.
    std::vector<Pending> pending;
};

struct Where {
    // The top-level AND operands in order, filled only by the conjunction call that receives the
    // Where.
    std::vector<Expr> conjuncts;
    bool valid = true;      // false when the condition is not a plain AND of conjuncts
};

struct QueryResult {
    std::vector<ItemInfo> items;   // the first select's columns, stars of derived tables expanded
    int b = 0;                     // tokens of the whole query
    int e = 0;
    // Items as written, a star counting once, unlike `items`, where stars of derived tables are
    // expanded.
    int itemCount = 0;
    // A star first item cannot be aliased, so singleRowSubquery leaves such a subquery alone.
    bool firstStar = false;
    int firstItemEnd = 0;          // token after the first item's expression
    std::string firstAlias;        // the first item's alias as written, or the one added
    bool singleRow = false;        // an aggregate without GROUP BY: one row whatever happens
};

class Parser {
public:
    // Reads tokens [begin, end) of the shared vector and writes every change into edits; the
    // caller truncates edits when ParseFailure escapes. All arguments are held by reference and
    // must outlive the Parser.
    Parser(std::string_view sql, const std::vector<Token>& toks, const std::vector<bool>& reserved, TextEdits& edits,
           const Routines& model, const std::set<std::string>& dateBinds, const DeclaredType& declaredType,
           int begin, int end)
        : sql_(sql), toks_(toks), reserved_(reserved), edits_(edits), model_(model), dateBinds_(dateBinds),
          declaredType_(declaredType), p_(begin), end_(end)
    {
    }

    // SELECT, INSERT, UPDATE or DELETE filling the whole range.
    QueryResult statement()
    {
        // Only SELECT and WITH produce a QueryResult; INSERT, UPDATE and DELETE return an empty
        // one, since only a query has result columns to report.
        QueryResult q;
        if (word("SELECT") || word("WITH"))
            q = query();
        else if (word("INSERT"))
            insert();
        else if (word("UPDATE"))
            update();
        else if (word("DELETE"))
            remove();
        else
            fail();
        // One trailing ';' is allowed; any token after it makes the statement unknown.
        if (sym(";"))
            ++p_;
        if (more())
            fail();
        return q;
    }

    // The arguments of a procedure call, up to the end of the range.
    std::vector<Expr> arguments()
    {
        // An empty range gives no arguments, so `p()` counts zero; the procedure calls of a BEGIN
        // block are read this way with block_ null.
        std::vector<Expr> args;
        if (!more())
            return args;
        args.push_back(expr());
        while (sym(",")) {
            ++p_;
            args.push_back(expr());
        }
        if (more())
            fail();
        return args;
    }

private:
    // ---- tokens
    [[noreturn]] static void fail() { throw ParseFailure{}; }
    bool more() const { return p_ < end_; }
    // nullptr at end_, which `within` narrows to the inside of the current parentheses, so
    // lookahead never reads past a closing parenthesis.
    const Token* at(int k) const { return p_ + k < end_ ? &toks_[size_t(p_ + k)] : nullptr; }
    bool isWord(int k, std::string_view w) const
    {
        const Token* t = at(k);
        return t && isWordToken(sql_, *t, w);
    }
    bool isSym(int k, std::string_view s) const
    {
        const Token* t = at(k);
        return t && isSymbol(sql_, *t, s);
    }
    bool word(std::string_view w) const { return isWord(0, w); }
    bool sym(std::string_view s) const { return isSym(0, s); }
    // reserved_ is indexed by the token's position in toks_, so t must be an element of that
    // vector, not a copy.
    bool reserved(const Token& t) const { return reserved_[size_t(&t - toks_.data())]; }
    // An identifier that may name a column, table or alias.
    bool isName(int k) const
    {
        const Token* t = at(k);
        return t && (t->kind == TokenKind::Quoted || (t->kind == TokenKind::Word && !reserved(*t)));
    }
    void expectWord(std::string_view w)
    {
        if (!word(w))
            fail();
        ++p_;
    }
    void expectSym(std::string_view s)
    {
        if (!sym(s))
            fail();
        ++p_;
    }
    int closeOf(int k) const
    {
        const Token* t = at(k);
        // Uses the lexer's match index of an opening token. Fails when there is none after this
        // token, or when the partner lies at or past end_, so a bracket closing outside the
        // current range is refused.
        if (!t || t->match <= p_ + k || t->match >= end_)
            fail();
        return t->match;
    }
    int byteBegin(int tok) const { return toks_[size_t(tok)].begin; }
    // Takes an exclusive token end: [byteBegin(b), byteEnd(e)) covers the bytes of tokens b
    // through e-1.
    int byteEnd(int tokEnd) const { return toks_[size_t(tokEnd - 1)].end; }
    std::string name(int tok) const { return identifierName(sql_, toks_[size_t(tok)]); }

    // Parses what `f` reads inside the parentheses that close at `close`, and steps past them.
    template <class F>
    void within(int close, F&& f)
    {
        // end_ is narrowed to the closing token for the length of f and restored afterwards, so
        // nested calls each see their own bound; f must stop exactly at the closing token, and p_
        // ends just past it.
        const int saved = end_;
        end_ = close;
        f();
        if (p_ != close)
            fail();
        end_ = saved;
        p_ = close + 1;
    }

    // ---- queries
    QueryResult query()
    {
        const int begin = p_;
        // Each WITH entry is a name, an optional column list skipped whole, AS and a parenthesised
        // query parsed only for the rewrites inside it.
        if (word("WITH")) {
            ++p_;
            for (;;) {
                if (!isName(0))
                    fail();
                ++p_;
                if (sym("("))
                    p_ = closeOf(0) + 1;
                expectWord("AS");
                if (!sym("("))
                    fail();
                const int close = closeOf(0);
                ++p_;
                within(close, [&] { query(); });
                if (!sym(","))
                    break;
                ++p_;
            }
        }
        QueryResult first = selectCore();
        while (word("UNION") || word("INTERSECT") || word("MINUS") || word("EXCEPT")) {
            // MINUS becomes EXCEPT. Only the first core's columns are reported; later cores are
            // parsed for their rewrites alone.
            if (word("MINUS"))
                edits_.replace(byteBegin(p_), byteEnd(p_ + 1), "EXCEPT");
            ++p_;
            if (word("ALL"))
                ++p_;
            selectCore();
            // A compound query can give more rows than a single aggregate, so it is never treated
            // as single-row.
            first.singleRow = false;
        }
        if (word("ORDER"))
            orderBy();
        // Row limiting and locking clauses abort the structural rewrite of the whole statement.
        if (word("FOR") || word("FETCH") || word("OFFSET"))
            fail();
        first.b = begin;
        first.e = p_;
        return first;
    }

    QueryResult selectCore()
    {
        QueryResult q;
        expectWord("SELECT");
        // ALL and DISTINCT pass unchanged, while Oracle's UNIQUE becomes DISTINCT.
        if (word("DISTINCT") || word("ALL")) {
            ++p_;
        } else if (word("UNIQUE")) {
            edits_.replace(byteBegin(p_), byteEnd(p_ + 1), "DISTINCT");
            ++p_;
        }
        Block block;
        // The enclosing block is saved here and restored before settle, so a pending rewrite
        // naming no table of this block can be handed outward.
        Block* const outer = block_;
        block_ = &block;
        std::vector<ItemInfo> raw;
        std::vector<Unnamed> unnamed;
        bool aggregate = selectList(q, raw, unnamed);
        if (word("INTO") || word("BULK"))
            fail();
        // A SELECT without FROM has no sources, so its pending rewrites reach the enclosing block
        // or fall back to Unknown.
        if (word("FROM")) {
            ++p_;
            fromList(block);
        }
        Where where;
        bool grouped = false;
        for (;;) {
            if (word("WHERE")) {
                ++p_;
                condition(&where);
            } else if (word("GROUP")) {
                ++p_;
                expectWord("BY");
                exprList();
                grouped = true;
            } else if (word("HAVING")) {
                ++p_;
                expr();
                // A HAVING clause makes the core aggregating even without an aggregate in the
                // select list.
                aggregate = true;
            } else if (word("CONNECT") || word("START") || word("MODEL")) {
                fail();
            } else {
                break;
            }
        }
        // Outer joins are moved while this block still sees its own WHERE conjuncts, which are
        // local to this call.
        outerJoins(block, where);
        block_ = outer;
        // settle must run before nameItems: an item counts as rewritten only if its bytes are
        // touched, and the date rewrites of its columns may be the only edits on it.
        settle(block);
        nameItems(q, raw, unnamed);
        q.items = resolve(raw, block);
        // An aggregate without GROUP BY gives exactly one row, e.g. SELECT MAX(x) FROM t, and
        // needs no ORA_SCALAR wrapping when used as a subquery.
        q.singleRow = aggregate && !grouped;
        return q;
    }

    // A select item without an alias, kept by item index and byte range so nameItems can alias it
    // if a rewrite touched its text.
    struct Unnamed {
        size_t item;
        int begin;   // bytes of the expression
        int end;
    };

    // Without an alias the engine names a column after the text as written; a rewritten
    // expression gets an alias with the name Oracle gives it, its text in capitals without blanks.
    void nameItems(QueryResult& q, std::vector<ItemInfo>& raw, const std::vector<Unnamed>& unnamed)
    {
        // Example: an item written `a || b` is named "A || B"; once ORA_CONCAT touches it, the
        // name becomes A||B and ` AS "A||B"` follows the expression, a double quote inside the
        // name being doubled.
        for (const Unnamed& u : unnamed) {
            if (!edits_.touches(u.begin, u.end))
                continue;
            std::string bare;
            std::string quoted = "\"";
            for (char c : raw[u.item].name) {
                if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                    continue;
                bare += c;
                quoted += c;
                if (c == '"')
                    quoted += '"';
            }
            quoted += '"';
            raw[u.item].name = bare;
            // The quoted alias of the first item is what singleRowSubquery passes to ORA_SCALAR.
            if (u.item == 0)
                q.firstAlias = quoted;
            edits_.replace(u.begin, u.end, {TextEdits::range(u.begin, u.end), TextEdits::text(" AS " + quoted)});
        }
    }

    // Returns whether an item holds an aggregate.
    bool selectList(QueryResult& q, std::vector<ItemInfo>& raw, std::vector<Unnamed>& unnamed)
    {
        // Each item is a star, a dotted star or an expression with an optional alias; the first
        // item also records where its expression ends and its alias for singleRowSubquery.
        bool aggregate = false;
        for (bool first = true;; first = false) {
            ItemInfo item;
            const int b = p_;
            if (sym("*")) {
                ++p_;
                item.star = true;
            } else if (starAfterChain(item)) {
                item.star = true;
            } else {
                const Expr x = expr();
                aggregate = aggregate || x.aggregate;
                const int exprEnd = p_;
                item.dateish = x.dateish;
                item.origin = x.origin;
                item.dateColumn = x.dateColumn;
                if (x.column) {
                    item.ref = true;
                    item.refQual = x.origin.qual;
                    item.refName = x.origin.column;
                }
                std::string alias;
                // After AS a name must follow; without AS a following non-reserved name is still
                // taken as the alias.
                if (word("AS")) {
                    ++p_;
                    if (!isName(0))
                        fail();
                }
                if (isName(0)) {
                    // The alias keeps its written form for splicing into SQL, while item.name
                    // holds the form identifierName gives.
                    alias = std::string(tokenText(sql_, toks_[size_t(p_)]));
                    item.name = name(p_);
                    ++p_;
                } else if (x.column) {
                    item.name = x.origin.column;
                    // SQLite names the rowid of a table keyed by an INTEGER PRIMARY KEY after the key.
                    if (item.name == "ROWID") {
                        alias = "\"ROWID\"";
                        edits_.replace(byteBegin(b), byteEnd(exprEnd),
                                       {TextEdits::range(byteBegin(b), byteEnd(exprEnd)), TextEdits::text(" AS " + alias)});
                    }
                } else {
                    // Named after the text as written, unless it is rewritten (see nameItems).
                    item.name = upperAscii(sql_.substr(size_t(byteBegin(b)), size_t(byteEnd(exprEnd) - byteBegin(b))));
                    unnamed.push_back({raw.size(), byteBegin(b), byteEnd(exprEnd)});
                }
                if (first) {
                    q.firstItemEnd = exprEnd;
                    q.firstAlias = alias;
                }
            }
            if (first)
                q.firstStar = item.star;
            raw.push_back(item);
            ++q.itemCount;
            if (!sym(","))
                break;
            ++p_;
        }
        return aggregate;
    }

    // `t.*` or `schema.t.*`.
    bool starAfterChain(ItemInfo& item)
    {
        int k = 0;
        // Walks name '.' pairs without moving p_ until a '*' follows a dot. The qualifier kept is
        // the name just before the star, so `s.t.*` gives t; nothing is consumed when no star is
        // found, so the item can be reread as an expression.
        while (at(k) && isNameToken(*at(k)) && isSym(k + 1, ".")) {
            if (isSym(k + 2, "*")) {
                item.starQual = name(p_ + k);
                p_ += k + 3;
                return true;
            }
            k += 2;
        }
        return false;
    }

    // Columns of the select list; a derived table's columns pass their date-ness on.
    std::vector<ItemInfo> resolve(const std::vector<ItemInfo>& raw, const Block& block) const
    {
        // Items are copied, then stars are expanded and references to derived columns take on
        // those columns' date-ness and origins.
        std::vector<ItemInfo> out;
        for (ItemInfo item : raw) {
            if (item.star) {
                // A star over a base table adds nothing here, since its columns are not known; a
                // bare star adds the columns of every derived source.
                for (const FromItem& src : block.sources)
                    if (src.derived && (item.starQual.empty() || src.alias == item.starQual))
                        out.insert(out.end(), src.items.begin(), src.items.end());
                continue;
            }
            // Example: in SELECT d FROM (SELECT SYSDATE d FROM dual) the outer d is marked a date
            // because the inner item named d is one.
            if (!item.dateish && item.ref) {
                for (const FromItem& src : block.sources) {
                    if (!src.derived || (!item.refQual.empty() && src.alias != item.refQual))
                        continue;
                    for (const ItemInfo& inner : src.items)
                        if (inner.dateish && inner.name == item.refName)
                            item.dateish = true;
                }
            }
            resolveOrigin(item.origin, block);
            // The dateColumn is traced through the inner item's dateColumn, not its origin, so
            // NVL(d, x) inside a derived table still leads to d.
            resolveOrigin(item.dateColumn, block, &ItemInfo::dateColumn);
            out.push_back(item);
        }
        return out;
    }

    // A column named in this block: the table it belongs to, or the origin (or the other
    // `through` member) a derived table's column has. An unqualified name is resolved only when
    // one table can hold it.
    void resolveOrigin(Origin& origin, const Block& block, Origin ItemInfo::*through = &ItemInfo::origin) const
    {
        // Example with sources t and u: `x.c` looks for alias x; an unqualified c with one source
        // takes it; with two, c is traced only when exactly one of them holds a column c.
        if (!origin.valid || origin.resolved)
            return;
        const FromItem* found = nullptr;
        if (!origin.qual.empty() || block.sources.size() == 1) {
            for (const FromItem& src : block.sources)
                if (origin.qual.empty() || src.alias == origin.qual)
                    found = &src;
        } else {
            // An unqualified column of a join comes from the one source that has it.
            int holders = 0;
            for (const FromItem& src : block.sources)
                if (holds(src, origin.column)) {
                    found = &src;
                    ++holders;
                }
            if (holders != 1)
                found = nullptr;
        }
        // valid is cleared first, so an origin that cannot be traced stops counting, and a derived
        // column whose own origin is unresolved leaves it invalid too.
        origin.valid = false;
        if (!found)
            return;
        if (!found->derived) {
            // A base table ends the trace: resolved, with schema, table and column filled and qual
            // and column left empty.
            origin = {true, true, {}, {}, {found->schema, found->table, origin.column}};
            return;
        }
        for (const ItemInfo& inner : found->items)
            if (inner.name == origin.column && (inner.*through).resolved)
                origin = inner.*through;
    }

    enum class Kind { Date, Other, Unknown, NotHere };

    // Asks the declaredType callback; an empty answer, or no callback at all, gives Unknown, so a
    // column the callback does not know is never taken for either a date or a non-date.
    Kind kindOf(const RewrittenSql::Origin& column) const
    {
        const std::string declared = declaredType_ ? declaredType_(column) : std::string();
        if (declared.empty())
            return Kind::Unknown;
        return isDateType(declared) ? Kind::Date : Kind::Other;
    }

    // A derived table holds the names of its items; a base table holds a column only when the
    // callback reports a declared type for it.
    bool holds(const FromItem& src, const std::string& column) const
    {
        if (src.derived) {
            for (const ItemInfo& inner : src.items)
                if (inner.name == column)
                    return true;
            return false;
        }
        return kindOf({src.schema, src.table, column}) != Kind::Unknown;
    }

    // Whether a column named in a block is a date; NotHere when the block has no such table.
    Kind columnKind(const Origin& column, const Block& block) const
    {
        if (column.resolved)   // a subquery's column, already traced to its table
            return kindOf(column.table);
        // A qualified column is matched by alias, an unqualified one by holds; several candidates
        // make the answer Unknown rather than a guess.
        const FromItem* found = nullptr;
        int candidates = 0;
        for (const FromItem& src : block.sources) {
            if (column.qual.empty() ? holds(src, column.column) : src.alias == column.qual) {
                found = &src;
                ++candidates;
            }
        }
        // No candidate means the column belongs to an enclosing query, as in a correlated
        // subquery.
        if (candidates == 0)
            return Kind::NotHere;
        if (candidates > 1)
            return Kind::Unknown;
        if (!found->derived)
            return kindOf({found->schema, found->table, column.column});
        // A derived column is a date by its form first, then through its traced date column, then
        // through its traced origin.
        for (const ItemInfo& inner : found->items) {
            if (inner.name != column.column)
                continue;
            if (inner.dateish)
                return Kind::Date;
            if (inner.dateColumn.resolved && kindOf(inner.dateColumn.table) == Kind::Date)
                return Kind::Date;
            return inner.origin.resolved ? kindOf(inner.origin.table) : Kind::Unknown;
        }
        return Kind::Unknown;
    }

    // Makes the block's date-dependent rewrites; a column of an outer query is left to it.
    void settle(Block& block)
    {
        // Each pending rewrite is applied once its column's kind is known: only Date triggers the
        // DateText and WrapDateText forms, while DateLiteral also has an Unknown branch.
        for (const Pending& pending : block.pending) {
            Kind kind = columnKind(pending.column, block);
            // Correlated references are handed to the enclosing block, where its FROM list can
            // decide them.
            if (kind == Kind::NotHere && block_) {
                block_->pending.push_back(pending);
                continue;
            }
            // With no enclosing block left, a column that names no table here is treated as
            // Unknown.
            if (kind == Kind::NotHere)
                kind = Kind::Unknown;
            const Piece inside = TextEdits::range(pending.begin, pending.end);
            switch (pending.action) {
            case Pending::Action::DateText:
                if (kind == Kind::Date)
                    edits_.replace(pending.begin, pending.end, "ORA_DATE_TEXT");
                break;
            case Pending::Action::WrapDateText:
                if (kind == Kind::Date)
                    edits_.replace(pending.begin, pending.end,
                                   {TextEdits::text("ORA_DATE_TEXT("), inside, TextEdits::text(")")});
                break;
            case Pending::Action::DateLiteral:
                // Against a DATE column Oracle reads the text with the session's format, or fails.
                if (kind == Kind::Date)
                    edits_.replace(pending.begin, pending.end, {TextEdits::text("TO_DATE("), inside, TextEdits::text(")")});
                else if (kind == Kind::Unknown)
                    maybeDateLiteral(pending.begin, pending.end);
                break;
            }
        }
        block.pending.clear();
    }

    // Defers a rewrite to the block's end when a plain column decides it.
    bool defer(Pending::Action action, const Expr& column, int begin, int end)
    {
        // Only a plain column can decide later; false tells the caller to act at once. With block_
        // null, as in INSERT values and procedure arguments, nothing is deferred.
        if (!column.column || !block_)
            return false;
        block_->pending.push_back({action, column.origin, begin, end});
        return true;
    }

    // Defers a rewrite to the block's end when a column decides whether the value is a date.
    void deferDate(Pending::Action action, const Expr& value, int begin, int end)
    {
        // Unlike defer, any value with a date column qualifies, such as NVL(d, x) or d + 1; with
        // no such column, or no block, no rewrite is queued.
        if (value.dateColumn.valid && block_)
            block_->pending.push_back({action, value.dateColumn, begin, end});
    }

    // Reads comma-separated items, each possibly followed by ANSI joins; the list items and the
    // sources each table reference adds are kept apart.
    void fromList(Block& block)
    {
        for (;;) {
            FromItem item;
            item.b = p_;
            tableRef(item, block);
            bool joined = false;
            for (;;) {
                if (word("NATURAL"))
                    ++p_;
                if (word("JOIN")) {
                    ++p_;
                } else if ((word("INNER") || word("CROSS")) && isWord(1, "JOIN")) {
                    p_ += 2;
                } else if (word("LEFT") || word("RIGHT") || word("FULL")) {
                    ++p_;
                    if (word("OUTER"))
                        ++p_;
                    expectWord("JOIN");
                } else {
                    break;
                }
                joined = true;
                FromItem other;
                other.b = p_;
                tableRef(other, block);
                if (word("ON")) {
                    ++p_;
                    // The ON condition is parsed with this block current, so a (+) inside it
                    // raises block.marks without becoming a WHERE conjunct, and outerJoins then
                    // leaves the block alone.
                    expr();
                } else if (word("USING")) {
                    ++p_;
                    if (!sym("("))
                        fail();
                    // A USING column list is skipped whole.
                    p_ = closeOf(0) + 1;
                }
            }
            item.e = p_;
            // A comma item carrying joins is never simple, so outerJoins does not move it.
            if (joined)
                item.simple = false;
            block.list.push_back(item);
            if (!sym(","))
                break;
            ++p_;
        }
    }

    void tableRef(FromItem& item, Block& block)
    {
        if (sym("(")) {
            // Only a subquery may be parenthesised here; a parenthesised join or table name is
            // outside the subset.
            if (!isWord(1, "SELECT") && !isWord(1, "WITH"))
                fail();
            const int close = closeOf(0);
            ++p_;
            QueryResult q;
            within(close, [&] { q = query(); });
            item.derived = true;
            item.items = q.items;
        } else if (isName(0)) {
            item.table = name(p_);
            ++p_;
            // Each further dotted part shifts the previous one into schema, so `s.t` gives schema
            // s and table t.
            while (sym(".") && at(1) && isNameToken(*at(1))) {
                item.schema = item.table;
                item.table = name(p_ + 1);
                p_ += 2;
            }
            // A database link or a table function call is outside the subset.
            if (sym("@") || sym("("))
                fail();
            // Without an alias the table name serves as the alias for qualifier matching.
            item.alias = item.table;
            item.simple = true;
        } else {
            fail();
        }
        if (word("AS")) {
            ++p_;
            if (!isName(0))
                fail();
        }
        if (isName(0)) {
            item.alias = name(p_);
            ++p_;
        }
        item.e = p_;
        // The copy in sources keeps the reference's own range; fromList keeps another copy whose
        // range may grow over joins.
        block.sources.push_back(item);
    }

    // Serves both the query's ORDER BY and a window's. Example: `a DESC` becomes `a DESC NULLS
    // FIRST` and a bare `a` becomes `a ASC NULLS LAST`; an explicit NULLS clause is kept as
    // written.
    void orderBy()
    {
        ++p_;
        if (word("SIBLINGS"))
            fail();
        expectWord("BY");
        for (;;) {
            // Oracle sorts nulls as the greatest values: last when ascending, first when descending.
            const int b = p_;
            expr();
            if (word("ASC") || word("DESC")) {
                const bool asc = word("ASC");
                const Token& t = toks_[size_t(p_)];
                ++p_;
                if (!word("NULLS"))
                    edits_.replace(t.begin, t.end,
                                   {TextEdits::range(t.begin, t.end),
                                    TextEdits::text(asc ? " NULLS LAST" : " NULLS FIRST")});
            } else if (!word("NULLS")) {
                edits_.replace(byteBegin(b), byteEnd(p_),
                               {TextEdits::range(byteBegin(b), byteEnd(p_)), TextEdits::text(" ASC NULLS LAST")});
            }
            if (word("NULLS")) {
                ++p_;
                if (!word("FIRST") && !word("LAST"))
                    fail();
                ++p_;
            }
            if (!sym(","))
                break;
            ++p_;
        }
    }

    // ---- outer joins
    // Oracle's `t.c(+) = u.c` conditions in WHERE become `LEFT JOIN t ON ...` after the comma
    // list (last, so the planner still orders the inner tables freely); each moved condition
    // leaves `1=1` behind. When any marker of the block cannot be moved safely, nothing is
    // changed and SQLite rejects the (+).
    void outerJoins(Block& block, const Where& where)
    {
        // A WHERE that is not a plain AND list, or one with no markers in the block, is left as it
        // is.
        if (block.marks == 0 || !where.valid)
            return;
        std::vector<const Expr*> conditions;
        int counted = 0;
        for (const Expr& c : where.conjuncts) {
            if (!c.marks)
                continue;
            // Every marked conjunct must be a movable comparison on one alias; a single one that
            // is not leaves the whole block unchanged.
            if (!c.comparison || c.outerAlias.empty() || !c.marksMovable)
                return;
            counted += c.marks;
            conditions.push_back(&c);
        }
        // Markers outside the WHERE conjuncts, in the select list or an ON clause, make the counts
        // differ, and nothing is moved.
        if (counted != block.marks)
            return;

        std::vector<bool> moved(block.list.size(), false);
        std::vector<size_t> movedIndex;
        for (const Expr* c : conditions) {
            size_t found = block.list.size();
            // Only comma-list items are candidates; a table reached by an ANSI join is not found
            // here, and the block is left unchanged.
            for (size_t i = 0; i < block.list.size(); ++i)
                if (block.list[i].alias == c->outerAlias) {
                    if (found != block.list.size())
                        return;   // two tables under one name
                    found = i;
                }
            if (found == block.list.size() || !block.list[found].simple)
                return;
            if (!moved[found]) {
                moved[found] = true;
                movedIndex.push_back(found);
            }
        }
        std::vector<std::string> placed;
        for (size_t i = 0; i < block.list.size(); ++i)
            if (!moved[i])
                placed.push_back(block.list[i].alias);
        // When every table would move there is nothing left to join them to.
        if (placed.empty())
            return;
        auto isMovedAlias = [&](const std::string& a) {
            for (size_t i : movedIndex)
                if (block.list[i].alias == a)
                    return true;
            return false;
        };
        // Each LEFT JOIN may only refer to the tables before it.
        std::vector<size_t> pending(movedIndex);
        std::sort(pending.begin(), pending.end());
        std::vector<size_t> order;
        while (!pending.empty()) {
            bool progress = false;
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                const std::string& alias = block.list[*it].alias;
                bool ready = true;
                for (const Expr* c : conditions) {
                    if (c->outerAlias != alias)
                        continue;
                    for (const std::string& q : c->joinQuals)
                        if (isMovedAlias(q) && std::find(placed.begin(), placed.end(), q) == placed.end())
                            ready = false;
                }
                if (ready) {
                    order.push_back(*it);
                    placed.push_back(alias);
                    pending.erase(it);
                    progress = true;
                    break;
                }
            }
            // Every return up to here comes before the first edit, so a refused block keeps no
            // partial rewrite.
            if (!progress)
                return;
        }

        std::vector<Piece> join;
        // The joins are written after the last table that stays in the list.
        size_t last = 0;
        for (size_t i = 0; i < block.list.size(); ++i)
            if (!moved[i])
                last = i;
        const FromItem& tail = block.list[last];
        join.push_back(TextEdits::range(byteBegin(tail.b), byteEnd(tail.e)));
        for (size_t i : order) {
            const FromItem& item = block.list[i];
            join.push_back(TextEdits::text(" LEFT JOIN "));
            join.push_back(TextEdits::range(byteBegin(item.b), byteEnd(item.e)));
            bool firstCondition = true;
            for (const Expr* c : conditions) {
                if (c->outerAlias != item.alias)
                    continue;
                for (int mark : c->markToks)
                    edits_.replace(byteBegin(mark), byteEnd(mark + 3), std::string());
                // The condition is left as 1=1 in WHERE; the piece edits_.inside gives for that
                // replacement is what goes after ON or AND.
                const int id = edits_.replace(byteBegin(c->b), byteEnd(c->e), "1=1");
                join.push_back(TextEdits::text(firstCondition ? " ON " : " AND "));
                join.push_back(edits_.inside(id));
                firstCondition = false;
            }
        }
        // Take the moved items, with a comma, out of the list.
        for (size_t i = 0; i < block.list.size(); ++i) {
            if (!moved[i])
                continue;
            bool remainingBefore = false;
            for (size_t k = 0; k < i; ++k)
                remainingBefore = remainingBefore || !moved[k];
            const FromItem& item = block.list[i];
            // A moved item takes the comma before it when a kept item precedes it, otherwise the
            // comma after it: in FROM b, a with b moved, `b ,` is removed and a remains.
            if (remainingBefore)
                edits_.replace(byteBegin(item.b - 1), byteEnd(item.e), std::string());
            else
                edits_.replace(byteBegin(item.b), byteEnd(item.e + 1), std::string());
        }
        // The last kept item is replaced by itself followed by the LEFT JOIN pieces built above.
        edits_.replace(byteBegin(tail.b), byteEnd(tail.e), std::move(join));
    }

    // ---- DML
    // The target of INSERT, UPDATE or DELETE; it is the block's one source.
    FromItem tableName()
    {
        // Stops before any alias, which dmlAlias reads; INSERT accepts none.
        if (!isName(0))
            fail();
        FromItem item;
        item.simple = true;
        item.table = name(p_);
        ++p_;
        while (sym(".") && at(1) && isNameToken(*at(1))) {
            item.schema = item.table;
            item.table = name(p_ + 1);
            p_ += 2;
        }
        item.alias = item.table;
        return item;
    }

    // SQLite wants AS before the alias of UPDATE and DELETE.
    void dmlAlias(FromItem& target)
    {
        // Example: `UPDATE t x SET ...` becomes `UPDATE t AS x SET ...`, and x becomes the alias
        // qualifiers are matched against.
        if (word("AS"))
            ++p_;
        else if (isName(0))
            edits_.replace(byteBegin(p_), byteEnd(p_ + 1), "AS " + std::string(tokenText(sql_, toks_[size_t(p_)])));
        if (isName(0)) {
            target.alias = name(p_);
            ++p_;
        }
    }

    // The column list is skipped whole. block_ stays null for VALUES, so literals there are
    // decided at once by maybeDateLiteral rather than deferred.
    void insert()
    {
        ++p_;
        expectWord("INTO");
        tableName();
        if (isName(0))
            fail();
        if (sym("("))
            p_ = closeOf(0) + 1;
        if (word("VALUES")) {
            ++p_;
            if (!sym("("))
                fail();
            const int close = closeOf(0);
            ++p_;
            within(close, [&] {
                exprList();
            });
        } else if (word("SELECT") || word("WITH")) {
            query();
        } else {
            fail();
        }
    }

    // The target table is the block's only source, so columns in the SET values and in WHERE are
    // decided against it.
    void update()
    {
        Block target;
        ++p_;
        target.sources.push_back(tableName());
        dmlAlias(target.sources.back());
        block_ = &target;
        expectWord("SET");
        for (;;) {
            if (!isName(0))
                fail();
            ++p_;
            // A SET target's name chain is skipped, not parsed as an expression.
            while (sym(".") && at(1) && isNameToken(*at(1)))
                p_ += 2;
            expectSym("=");
            expr();
            if (!sym(","))
                break;
            ++p_;
        }
        if (word("WHERE")) {
            ++p_;
            expr();
        }
        // block_ is cleared before settle, so nothing is forwarded and a column naming no target
        // column is treated as Unknown.
        block_ = nullptr;
        settle(target);
    }

    // Oracle's DELETE may leave out FROM.
    void remove()
    {
        Block target;
        const Token& del = toks_[size_t(p_)];
        ++p_;
        if (word("FROM"))
            ++p_;
        else
            edits_.replace(del.begin, del.end, "DELETE FROM");
        target.sources.push_back(tableName());
        dmlAlias(target.sources.back());
        block_ = &target;
        if (word("WHERE")) {
            ++p_;
            expr();
        }
        block_ = nullptr;
        settle(target);
    }

    // ---- expressions, from the loosest operator to the tightest
    Expr expr() { return condition(nullptr); }

    // When given a Where, it records the top-level AND operands for outerJoins.
    Expr condition(Where* where)
    {
        Expr x = conjunction(where);
        if (!word("OR"))
            return x;
        // An OR at the top level means the WHERE is no plain AND list: conjuncts already collected
        // are dropped and outer joins are refused.
        if (where) {
            where->conjuncts.clear();
            where->valid = false;
        }
        while (word("OR")) {
            ++p_;
            const Expr r = conjunction(nullptr);
            absorb(x, r);
            x.e = r.e;
        }
        becomeNode(x);
        seal(x);
        return x;
    }

    Expr conjunction(Where* where)
    {
        Expr x = negation();
        // Every operand is recorded, even a lone one, so WHERE b.x(+) = a.x yields one conjunct.
        if (where)
            where->conjuncts.push_back(x);
        bool several = false;
        while (word("AND")) {
            ++p_;
            const Expr r = negation();
            if (where)
                where->conjuncts.push_back(r);
            absorb(x, r);
            x.e = r.e;
            several = true;
        }
        // Only an actual AND chain becomes a node; a lone operand keeps its comparison and column
        // facts.
        if (several) {
            becomeNode(x);
            seal(x);
        }
        return x;
    }

    Expr negation()
    {
        if (!word("NOT"))
            return comparison();
        const int b = p_;
        ++p_;
        // Recursion handles NOT NOT x; the node starts at the first NOT so its range covers the
        // operator.
        Expr x = negation();
        x.b = b;
        becomeNode(x);
        seal(x);
        return x;
    }

    Expr comparison()
    {
        Expr l = additive();
        static const char* const ops[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
        for (const char* op : ops) {
            if (!sym(op))
                continue;
            ++p_;
            // For ANY, ALL and SOME the list elements are checked against the left operand like IN
            // elements, and a subquery is parsed only for its own rewrites.
            if (word("ANY") || word("ALL") || word("SOME")) {
                ++p_;
                Expr x = l;
                absorb(x, listOrSubquery(l));
                x.e = p_;
                becomeNode(x);
                seal(x);
                return x;
            }
            return compare(l, additive());
        }
        // NOT before LIKE, IN or BETWEEN is skipped; the following branch handles the operator.
        if (word("NOT") && (isWord(1, "LIKE") || isWord(1, "IN") || isWord(1, "BETWEEN")))
            ++p_;
        Expr x = l;
        if (word("IS")) {
            ++p_;
            if (word("NOT"))
                ++p_;
            expectWord("NULL");
        } else if (word("LIKE")) {
            ++p_;
            absorb(x, additive());
            if (word("ESCAPE")) {
                ++p_;
                absorb(x, additive());
            }
        } else if (word("IN")) {
            ++p_;
            absorb(x, listOrSubquery(l));
        } else if (word("BETWEEN")) {
            ++p_;
            const Expr low = additive();
            expectWord("AND");
            const Expr high = additive();
            // Each bound is checked against the tested value, so a text bound of a date column is
            // converted like any compared literal.
            literalAgainst(low, l);
            literalAgainst(high, l);
            absorb(x, low);
            absorb(x, high);
        } else {
            // Without an operator the operand comes back untouched, keeping its column, literal
            // and date facts for the caller.
            return l;
        }
        x.e = p_;
        becomeNode(x);
        seal(x);
        return x;
    }

    // `(subquery)` or `(a, b, ...)` after IN, ANY, ALL.
    Expr listOrSubquery(const Expr& left)
    {
        // Each list element is checked against the left operand; a subquery's rows are not
        // compared here.
        if (!sym("("))
            fail();
        const int close = closeOf(0);
        Expr x;
        x.b = p_;
        if (isWord(1, "SELECT") || isWord(1, "WITH")) {
            ++p_;
            within(close, [&] { query(); });
        } else {
            ++p_;
            within(close, [&] {
                for (;;) {
                    const Expr element = expr();
                    literalAgainst(element, left);
                    absorb(x, element);
                    if (!sym(","))
                        break;
                    ++p_;
                }
            });
        }
        x.e = p_;
        return x;
    }

    Expr compare(const Expr& l, const Expr& r)
    {
        // Both directions are checked, so a text literal on either side of a column is handled.
        literalAgainst(r, l);
        literalAgainst(l, r);
        Expr x;
        x.b = l.b;
        x.e = r.e;
        absorb(x, l);
        absorb(x, r);
        x.comparison = true;
        // Movable only when exactly one side has markers, every column on that side uses one
        // non-empty qualifier, and the other side never names it. Example: `b.x(+) = a.x` gives
        // outerAlias b and joinQuals {a}; `x(+) = a.x` stays put.
        if (x.marks) {
            const bool lm = l.marks > 0;
            const Expr& marked = lm ? l : r;
            const Expr& other = lm ? r : l;
            bool ok = !(l.marks && r.marks) && l.marksMovable && r.marksMovable;
            std::string alias;
            for (int q : marked.quals) {
                // A qualifier index of -1 stands for an unqualified column, read as an empty name
                // and so never movable.
                const std::string qual = q < 0 ? std::string() : name(q);
                if (qual.empty() || (!alias.empty() && qual != alias))
                    ok = false;
                alias = qual;
            }
            std::vector<std::string> otherQuals;
            for (int q : other.quals) {
                otherQuals.push_back(q < 0 ? std::string() : name(q));
                if (otherQuals.back() == alias)
                    ok = false;
            }
            if (ok && !alias.empty()) {
                x.outerAlias = alias;
                x.joinQuals = std::move(otherQuals);
            } else {
                x.marksMovable = false;
            }
        }
        return x;
    }

    // A text literal compared with a DATE column is read as a date, as Oracle converts it; compared
    // with an expression of unknown type it may be one: ORA_DATELIT decides at run time and
    // otherwise gives the text back unchanged.
    void literalAgainst(const Expr& literal, const Expr& other)
    {
        // Only a non-empty text literal against a non-literal counts; `'a' = 'b'` is left alone.
        // Because stringLiteral survives only on a bare literal, literal.b is the string token
        // itself.
        if (!literal.stringLiteral || other.stringLiteral)
            return;
        const Token& t = toks_[size_t(literal.b)];
        if (!defer(Pending::Action::DateLiteral, other, t.begin, t.end))
            maybeDateLiteral(t.begin, t.end);
    }

    // The byte range includes the quotes. A text under 8 bytes or without a digit is left as it
    // is: '12345' has 7 bytes and stays, '123456' has 8 and is wrapped.
    void maybeDateLiteral(int begin, int end)
    {
        const std::string_view text = sql_.substr(size_t(begin), size_t(end - begin));
        if (text.size() < 8 || text.find_first_of("0123456789") == std::string_view::npos)
            return;
        edits_.replace(begin, end, {TextEdits::text("ORA_DATELIT("), TextEdits::range(begin, end), TextEdits::text(")")});
    }

    // Operands of + - and || are gathered flat so a whole chain can be rewritten in one edit.
    Expr additive()
    {
        std::vector<Expr> terms{multiplicative()};
        std::vector<int> ops;
        while (sym("+") || sym("-") || sym("||")) {
            ops.push_back(p_);
            ++p_;
            terms.push_back(multiplicative());
        }
        if (ops.empty())
            return std::move(terms.front());
        const int first = byteBegin(terms.front().b);
        // A date only when the first term is one and no later term is: d + 1 stays a date, d - e
        // does not.
        bool dateish = terms.front().dateish;
        Expr x = std::move(terms.front());
        bool concatenates = false;
        for (size_t i = 1; i < terms.size(); ++i) {
            absorb(x, terms[i]);
            dateish = dateish && !terms[i].dateish;
        }
        x.e = terms.back().e;
        // A date operand of || is written in the session's date format.
        for (size_t i = 0; i < terms.size(); ++i) {
            // A term is an operand of || when the operator before or after it is ||; a known date
            // is wrapped at once, a column whose type decides is deferred.
            const bool operand = (i > 0 && isPipe(ops[i - 1])) || (i < ops.size() && isPipe(ops[i]));
            if (!operand)
                continue;
            const int b = byteBegin(terms[i].b);
            const int e = byteEnd(terms[i].e);
            if (terms[i].dateish)
                edits_.replace(b, e, {TextEdits::text("ORA_DATE_TEXT("), TextEdits::range(b, e), TextEdits::text(")")});
            else
                deferDate(Pending::Action::WrapDateText, terms[i], b, e);
        }
        std::vector<size_t> pipes;
        for (size_t i = 0; i < ops.size(); ++i) {
            if (!isPipe(ops[i]))
                continue;
            concatenates = true;
            pipes.push_back(i);
            // Consecutive || collect into one chain, which ends at the last || before a + or - or
            // the end.
            if (i + 1 < ops.size() && isPipe(ops[i + 1]))
                continue;
            // Oracle's || takes a null as empty text and writes numbers its own way; the chain
            // becomes one call, its left operand everything before the first ||, as Oracle
            // groups || with + and - from the left.
            std::vector<Piece> pieces{TextEdits::text("ORA_CONCAT(")};
            // Example: `a || b || c` becomes ORA_CONCAT(a , b , c) with the original spacing, and
            // `a + b || c` becomes ORA_CONCAT(a + b , c) because the left operand is everything
            // before the first ||.
            pieces.push_back(TextEdits::range(first, byteBegin(ops[pipes.front()])));
            for (size_t k = 0; k < pipes.size(); ++k) {
                const int from = byteEnd(ops[pipes[k]] + 1);
                const int to = k + 1 < pipes.size() ? byteBegin(ops[pipes[k + 1]]) : byteEnd(terms[i + 1].e);
                pieces.push_back(TextEdits::text(","));
                pieces.push_back(TextEdits::range(from, to));
            }
            pieces.push_back(TextEdits::text(")"));
            edits_.replace(first, byteEnd(terms[i + 1].e), std::move(pieces));
            pipes.clear();
        }
        const Origin dateColumn = x.dateColumn;
        becomeNode(x);
        // Any || makes the value text, never a date.
        x.dateish = dateish && !concatenates;
        // A column's value moved by a number of days is a date when the column is one.
        bool days = !concatenates && !x.dateish && dateColumn.valid;
        for (size_t i = 1; i < terms.size(); ++i)
            days = days && !terms[i].dateish && !terms[i].dateColumn.valid;
        if (days)
            x.dateColumn = dateColumn;
        return x;
    }

    // ops holds token indices, so this tests the operator token itself.
    bool isPipe(int tok) const { return isSymbol(sql_, toks_[size_t(tok)], "||"); }

    // Any * or / makes a plain node, so d * 2 is neither a column nor a date.
    Expr multiplicative()
    {
        Expr x = unary();
        while (sym("*") || sym("/")) {
            ++p_;
            const Expr r = unary();
            absorb(x, r);
            x.e = r.e;
            becomeNode(x);
        }
        return x;
    }

    // A sign drops the column facts but keeps date-ness, so -(SYSDATE) is still dateish.
    Expr unary()
    {
        if (sym("-") || sym("+")) {
            const int b = p_;
            ++p_;
            Expr x = unary();
            x.b = b;
            const bool dateish = x.dateish;
            becomeNode(x);
            x.dateish = dateish;
            return x;
        }
        if (word("PRIOR"))
            fail();
        return primary();
    }

    // Literals, parameters and NULL end here; everything else dispatches on the first token.
    Expr primary()
    {
        const Token* t = at(0);
        if (!t)
            fail();
        Expr x;
        x.b = p_;
        switch (t->kind) {
        case TokenKind::Number:
            ++p_;
            break;
        case TokenKind::String:
            // '' is two bytes, the quotes alone, and renameTokens turns it into NULL, so it never
            // counts as a text literal.
            x.stringLiteral = t->end - t->begin > 2;
            ++p_;
            break;
        case TokenKind::Param: {
            // The bind name drops its first character and is lower-cased before the lookup in
            // dateBinds, matching how renameTokens writes parameters.
            std::string bind = QString::fromUtf8(tokenText(sql_, *t).substr(1).data(),
                                                 int(t->end - t->begin - 1)).toLower().toStdString();
            x.dateish = dateBinds_.count(bind) != 0;
            ++p_;
            break;
        }
        case TokenKind::Symbol:
            if (!sym("("))
                fail();
            return parenthesised();
        case TokenKind::Word:
            if (word("CASE"))
                return caseExpr();
            if (word("EXISTS")) {
                ++p_;
                if (!sym("(") || !(isWord(1, "SELECT") || isWord(1, "WITH")))
                    fail();
                const int close = closeOf(0);
                ++p_;
                within(close, [&] { query(); });
                x.e = p_;
                return x;
            }
            if (word("NULL")) {
                ++p_;
                break;
            }
            if (word("CAST") && isSym(1, "("))
                return cast();
            // Example: DATE '...' becomes TO_DATE('...', 'YYYY-MM-DD'), with the literal kept as
            // written.
            if (word("DATE") && at(1) && at(1)->kind == TokenKind::String) {
                // ANSI date literal: DATE 'YYYY-MM-DD'.
                const Token& lit = *at(1);
                edits_.replace(t->begin, lit.end,
                               {TextEdits::text("TO_DATE("), TextEdits::range(lit.begin, lit.end),
                                TextEdits::text(", 'YYYY-MM-DD')")});
                p_ += 2;
                x.dateish = true;
                break;
            }
            // INTERVAL and TIMESTAMP literals, and any reserved word in operand position, are
            // outside the subset.
            if (word("INTERVAL") || word("TIMESTAMP") || reserved(*t))
                fail();
            return nameOrCall();
        case TokenKind::Quoted:
            return nameOrCall();
        }
        x.e = p_;
        return x;
    }

    // Either a scalar subquery or a parenthesised list; a single element passes its date facts
    // outward.
    Expr parenthesised()
    {
        const int open = p_;
        const int close = closeOf(0);
        Expr x;
        x.b = open;
        if (isWord(1, "SELECT") || isWord(1, "WITH")) {
            ++p_;
            QueryResult q;
            within(close, [&] { q = query(); });
            // A scalar subquery is wrapped so a second row raises an error; a single item passes
            // its date facts and origin outward.
            singleRowSubquery(q);
            if (q.itemCount == 1 && !q.items.empty()) {
                x.dateish = q.items.front().dateish;
                x.origin = q.items.front().origin;
                x.dateColumn = q.items.front().dateColumn;
            }
            x.e = p_;
            return x;
        }
        ++p_;
        int count = 0;
        bool dateish = false;
        Origin origin;
        Origin dateColumn;
        within(close, [&] {
            for (;;) {
                const Expr element = expr();
                // Each element overwrites these, but they are used only when count is 1.
                dateish = element.dateish;
                origin = element.origin;
                dateColumn = element.dateColumn;
                absorb(x, element);
                ++count;
                if (!sym(","))
                    break;
                ++p_;
            }
        });
        x.e = p_;
        x.dateish = count == 1 && dateish;
        if (count == 1) {
            x.origin = origin;
            x.dateColumn = dateColumn;
        }
        // Markers inside parentheses can never be moved into a join.
        seal(x);
        return x;
    }

    // A scalar subquery that finds a second row raises ORA-01427, as Oracle does: its select
    // becomes a derived table read by a single-row aggregate. (An aggregate wrapped straight
    // around the select item would belong to the outer query when the item only names
    // outer columns.)
    void singleRowSubquery(const QueryResult& q)
    {
        // A star item, several items or a single-row aggregate need no wrapping.
        if (q.firstStar || q.itemCount != 1 || q.singleRow)
            return;
        const int qb = byteBegin(q.b);
        const int qe = byteEnd(q.e);
        if (!q.firstAlias.empty()) {
            edits_.replace(qb, qe,
                           {TextEdits::text("SELECT ORA_SCALAR(" + q.firstAlias + ") FROM ("), TextEdits::range(qb, qe),
                            TextEdits::text(")")});
            return;
        }
        // Example: (SELECT a FROM t WHERE k = 1) becomes (SELECT ORA_SCALAR(ora_v) FROM (SELECT a
        // AS ora_v FROM t WHERE k = 1)); with an alias x, ORA_SCALAR(x) is used and the text gets
        // no new alias.
        const int itemEnd = byteEnd(q.firstItemEnd);
        edits_.replace(qb, qe,
                       {TextEdits::text("SELECT ORA_SCALAR(ora_v) FROM ("), TextEdits::range(qb, itemEnd),
                        TextEdits::text(" AS ora_v"), TextEdits::range(itemEnd, qe), TextEdits::text(")")});
    }

    Expr caseExpr()
    {
        Expr x;
        x.b = p_;
        ++p_;
        // A simple CASE has an operand before its first WHEN.
        if (!word("WHEN"))
            absorb(x, expr());
        bool dateish = false;
        for (bool first = true; word("WHEN"); first = false) {
            ++p_;
            absorb(x, expr());
            expectWord("THEN");
            const Expr r = expr();
            dateish = dateish || r.dateish;
            // Oracle gives CASE the type of its first result.
            if (first)
                x.dateColumn = r.dateColumn;
            absorb(x, r);
        }
        if (word("ELSE")) {
            ++p_;
            const Expr r = expr();
            dateish = dateish || r.dateish;
            absorb(x, r);
        }
        expectWord("END");
        x.e = p_;
        // The CASE is dateish when any THEN or ELSE result is.
        x.dateish = dateish;
        seal(x);
        return x;
    }

    Expr cast()
    {
        Expr x;
        x.b = p_;
        ++p_;
        const int close = closeOf(0);
        ++p_;
        within(close, [&] {
            absorb(x, expr());
            expectWord("AS");
            // Only a type starting with the word DATE makes a date; the rest of the type is
            // skipped by jumping to the closing parenthesis.
            x.dateish = word("DATE");
            p_ = close;
        });
        x.e = p_;
        return x;
    }

    Expr nameOrCall()
    {
        const int b = p_;
        std::vector<std::string> parts{name(p_)};
        ++p_;
        // Collects a dotted chain of names: `s.t.c` gives three parts.
        while (sym(".") && at(1) && isNameToken(*at(1))) {
            parts.push_back(name(p_ + 1));
            p_ += 2;
        }
        // `t.*` outside a select list is outside the subset.
        if (sym(".") && isSym(1, "*"))
            fail();
        std::string dotted = parts.front();
        for (size_t i = 1; i < parts.size(); ++i)
            dotted += "." + parts[i];
        const bool quoted = toks_[size_t(b)].kind == TokenKind::Quoted;

        Expr x;
        x.b = b;
        // A (+) after a column marks an outer-join side; the column is still recorded below as a
        // plain reference.
        if (sym("(") && isSym(1, "+") && isSym(2, ")")) {
            // An outer-join marker; whether it can be moved is decided for the whole block.
            x.marks = 1;
            x.markToks.push_back(p_);
            if (block_)
                ++block_->marks;
            p_ += 3;
        } else if (sym("(")) {
            return call(b, parts, dotted);
        } else if (parts.size() == 1 && !quoted && dotted == "SYSDATE") {
            x.dateish = true;
            x.e = p_;
            return x;
        } else if (parts.size() == 1 && !quoted && dotted == "USER") {
            x.e = p_;
            return x;
        } else if (parts.size() > 1 && model_.find(dotted)) {
            x.e = p_;
            return x;
        }
        x.column = true;
        x.origin.valid = true;
        // The part before the last is the qualifier: `s.t.c` gives qualifier t and column c.
        x.origin.qual = parts.size() > 1 ? parts[parts.size() - 2] : std::string();
        x.origin.column = parts.back();
        x.dateColumn = x.origin;
        // The qualifier sits two tokens before the column, and three further back when a marker
        // followed: for `b.x(+)` p_ is past ')', x is p_-4 and b is p_-6.
        x.quals.push_back(parts.size() > 1 ? p_ - 3 - (x.marks ? 3 : 0) : -1);
        x.e = p_;
        return x;
    }

    Expr call(int nameBegin, const std::vector<std::string>& parts, const std::string& dotted)
    {
        const int nameEnd = p_;
        const ServerModel::Routine* routine = model_.find(dotted);
        // A dotted call that is not a function of the model is reported as DbError at once; it is
        // no ParseFailure, so it leaves the rewrite altogether.
        if (parts.size() > 1 && (!routine || routine->procedure))
            throw DbError(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(QString::fromStdString(dotted)));
        const int close = closeOf(0);
        ++p_;
        std::vector<Expr> args;
        Expr x;
        x.b = nameBegin;
        within(close, [&] {
            // COUNT(*) and similar calls carry no argument expressions.
            if (sym("*")) {
                ++p_;
                return;
            }
            if (word("DISTINCT") || word("ALL"))
                ++p_;
            if (!more())
                return;
            args.push_back(expr());
            while (sym(",")) {
                ++p_;
                args.push_back(expr());
            }
        });
        for (const Expr& a : args)
            absorb(x, a);
        // A negative argCount is never checked; otherwise the count must match exactly.
        if (routine && routine->argCount >= 0 && int(args.size()) != routine->argCount)
            throw DbError(QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to '%1'")
                              .arg(routineShortName(*routine)));
        if (parts.size() == 1) {
            const std::string& f = parts.front();
            const bool firstDate = !args.empty() && args.front().dateish;
            if (aggregateFunctions().count(f))
                x.aggregate = true;
            // Functions whose value has their first argument's type.
            if (!args.empty() && (f == "MAX" || f == "MIN" || f == "SUM" || f == "NVL" || f == "COALESCE"
                                  || f == "TRUNC" || f == "ROUND"))
                x.origin = args.front().origin;
            // Functions whose value is a date when their first argument, or their first result, is.
            if (!args.empty() && (f == "MAX" || f == "MIN" || f == "NVL" || f == "COALESCE" || f == "TRUNC"
                                  || f == "ROUND"))
                x.dateColumn = args.front().dateColumn;
            else if (f == "NVL2" && args.size() > 1)
                x.dateColumn = args[1].dateColumn;
            else if (f == "DECODE" && args.size() > 2)
                x.dateColumn = args[2].dateColumn;
            if (f == "TRUNC" && !args.empty()) {
                x.dateish = firstDate;
                // TRUNC of a date takes the day count's floor, not its integer part.
                if (args.size() == 1 && firstDate)
                    edits_.replace(byteBegin(nameBegin), byteEnd(nameEnd), "ORA_TRUNC_DATE");
            } else if (f == "TO_DATE") {
                x.dateish = true;
            } else if (f == "NVL" || f == "COALESCE" || f == "GREATEST" || f == "LEAST" || f == "MAX" || f == "MIN") {
                x.dateish = firstDate;
            } else if (f == "NVL2" && args.size() > 1) {
                x.dateish = args[1].dateish;
            } else if (f == "DECODE" && args.size() > 2) {
                x.dateish = args[2].dateish;
            } else if (f == "TO_CHAR" && args.size() == 1) {
                // TO_CHAR of a date writes it in the session's format.
                if (firstDate)
                    edits_.replace(byteBegin(nameBegin), byteEnd(nameEnd), "ORA_DATE_TEXT");
                else
                    deferDate(Pending::Action::DateText, args.front(), byteBegin(nameBegin), byteEnd(nameEnd));
            }
        }
        // An analytic call is no aggregate of this level; only aggregates in its arguments count.
        if (word("OVER")) {
            bool argsAggregate = false;
            for (const Expr& a : args)
                argsAggregate = argsAggregate || a.aggregate;
            x.aggregate = argsAggregate;
            ++p_;
            if (!sym("("))
                fail();
            const int windowClose = closeOf(0);
            ++p_;
            within(windowClose, [&] { window(); });
        }
        // KEEP and WITHIN GROUP are outside the subset.
        if (word("KEEP") || word("WITHIN"))
            fail();
        x.e = p_;
        return x;
    }

    // expr [, expr ...]
    void exprList()
    {
        // Parsed only for the rewrites inside each expression; the values are not kept.
        expr();
        while (sym(",")) {
            ++p_;
            expr();
        }
    }

    // Reads PARTITION BY and ORDER BY; a frame clause jumps to end_, which within has set to the
    // closing parenthesis, so its check still holds.
    void window()
    {
        if (word("PARTITION")) {
            ++p_;
            expectWord("BY");
            exprList();
        }
        if (word("ORDER"))
            orderBy();
        if (word("ROWS") || word("RANGE") || word("GROUPS"))
            p_ = end_;   // frames are written alike in both dialects
    }

    std::string_view sql_;
    const std::vector<Token>& toks_;
    const std::vector<bool>& reserved_;   // per token: a reserved word
    TextEdits& edits_;
    const Routines& model_;
    const std::set<std::string>& dateBinds_;
    const DeclaredType& declaredType_;
    // Index of the next token to read.
    int p_;
    int end_;
    // The innermost query block being parsed, or null outside any; it receives markers and pending
    // rewrites.
    Block* block_ = nullptr;
};

// ---- renames over the whole token stream -------------------------------------------------

// Package members and schema functions become the names the routines are registered under
// (a bare zero-argument member gets its parentheses); SYSDATE and USER become functions;
// parameters are written in lower case, as they are bound; '' is Oracle's null.
void renameTokens(std::string_view sql, const std::vector<Token>& toks, int begin, int end, TextEdits& edits,
                  const Routines& model)
{
    // Scans every token of the range once, renaming parameters, empty texts, routine chains and
    // bare SYSDATE or USER.
    for (int i = begin; i < end; ++i) {
        const Token& t = toks[size_t(i)];
        if (t.kind == TokenKind::Param) {
            const std::string_view text = tokenText(sql, t);
            const std::string lower = QString::fromUtf8(text.data(), int(text.size())).toLower().toStdString();
            // Parameter tokens are lower-cased whole.
            if (lower != text)
                edits.replace(t.begin, t.end, lower);
            continue;
        }
        if (t.kind == TokenKind::String) {
            if (t.end - t.begin == 2)
                edits.replace(t.begin, t.end, "NULL");
            continue;
        }
        // A name after a dot was already handled with the head of its chain.
        if (!isNameToken(t) || (i > begin && isSymbol(sql, toks[size_t(i - 1)], ".")))
            continue;
        int last = i;
        int parts = 1;
        std::string dotted = identifierName(sql, t);
        // The chain stops at the range end, so a dotted name is never read across it.
        while (last + 2 < end && isSymbol(sql, toks[size_t(last + 1)], ".") && isNameToken(toks[size_t(last + 2)])) {
            last += 2;
            ++parts;
            dotted += "." + identifierName(sql, toks[size_t(last)]);
        }
        const bool call = last + 1 < end && isSymbol(sql, toks[size_t(last + 1)], "(");
        if (parts > 1) {
            if (const ServerModel::Routine* r = model.find(dotted)) {
                // A chain naming a routine takes the routine's SQL name; used without parentheses
                // it gains "()" only when it takes no arguments, so a routine needing arguments
                // written bare is left as it is.
                if (call)
                    edits.replace(t.begin, toks[size_t(last)].end, r->sqlName.toStdString());
                else if (r->argCount <= 0)
                    edits.replace(t.begin, toks[size_t(last)].end, r->sqlName.toStdString() + "()");
            }
        } else if (t.kind == TokenKind::Word && !call) {
            if (dotted == "SYSDATE")
                edits.replace(t.begin, t.end, "ORA_SYSDATE()");
            else if (dotted == "USER")
                edits.replace(t.begin, t.end, "ORA_USER()");
        }
        // The loop resumes after the chain's last name.
        i = last;
    }
}

// ---- SET ROLE -----------------------------------------------------------------------------

// SET ROLE { NONE | role [IDENTIFIED BY password] [, ...] }. The password never goes into SQL
// text nor into an error.
RewrittenSql setRole(std::string_view sql, const std::vector<Token>& toks)
{
    RewrittenSql out;
    out.kind = RewrittenSql::Kind::SetRole;
    out.sensitive = true;
    // The caller passes at least the SET and ROLE tokens, so toks has a last element.
    int n = int(toks.size());
    if (isSymbol(sql, toks[size_t(n - 1)], ";"))
        --n;
    const DbError invalid(QStringLiteral("ORA-00922: missing or invalid option"));
    // Roles start after SET ROLE; NONE counts only when it is the sole remaining token.
    int i = 2;
    if (i >= n)
        throw invalid;
    if (i + 1 == n && isWordToken(sql, toks[size_t(i)], "NONE"))
        return out;
    for (;;) {
        if (i >= n || !isNameToken(toks[size_t(i)]))
            throw invalid;
        RewrittenSql::Role role;
        role.name = QString::fromStdString(identifierName(sql, toks[size_t(i)]));
        ++i;
        if (i < n && isWordToken(sql, toks[size_t(i)], "IDENTIFIED")) {
            const DbError noPassword(
                QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role.name));
            ++i;
            if (i >= n || !isWordToken(sql, toks[size_t(i)], "BY"))
                throw noPassword;
            ++i;
            int j = i;
            while (j < n && !isSymbol(sql, toks[size_t(j)], ","))
                ++j;
            if (j == i)
                throw noPassword;
            // A quoted password is taken as the identifier name; otherwise the raw text of its
            // tokens up to the next comma is kept as written.
            if (j == i + 1 && toks[size_t(i)].kind == TokenKind::Quoted) {
                role.password = QString::fromStdString(identifierName(sql, toks[size_t(i)]));
            } else {
                const std::string_view raw = sql.substr(size_t(toks[size_t(i)].begin),
                                                        size_t(toks[size_t(j - 1)].end - toks[size_t(i)].begin));
                role.password = QString::fromUtf8(raw.data(), int(raw.size()));
            }
            i = j;
        }
        out.roles.push_back(role);
        if (i == n)
            break;
        if (!isSymbol(sql, toks[size_t(i)], ","))
            throw invalid;
        ++i;
    }
    return out;
}

// ---- PL/SQL blocks ------------------------------------------------------------------------

// BEGIN step; step; ... END; where a step is a procedure call, a DML statement or NULL.
// Each call becomes SELECT <routine>(...); the driver runs the steps inside one savepoint.
void block(std::string_view sql, const std::vector<Token>& toks, const Routines& model,
           const std::set<std::string>& dateBinds, const DeclaredType& declaredType, RewrittenSql& out)
{
    // The renames are applied over all tokens before the steps are read, so a failed step parse
    // truncates only back to that step's mark and keeps them.
    const std::vector<bool> reserved = reservedTokens(sql, toks);
    out.kind = RewrittenSql::Kind::Block;
    TextEdits edits(sql);
    int n = int(toks.size());
    renameTokens(sql, toks, 0, n, edits, model);
    if (isSymbol(sql, toks[size_t(n - 1)], ";"))
        --n;
    // The last token, after any ';', must be END, and there must be a BEGIN before it.
    if (n < 2 || !isWordToken(sql, toks[size_t(n - 1)], "END"))
        plsError(sql, int(sql.size()), QStringLiteral("PLS-00103: Encountered the symbol \"end-of-file\""));
    const int bodyEnd = n - 1;
    int i = 1;
    while (i < bodyEnd) {
        int j = i;
        // A step ends at a ';' outside brackets: match jumps over a bracketed part, so a ';'
        // inside parentheses does not split the step.
        while (j < bodyEnd && !isSymbol(sql, toks[size_t(j)], ";")) {
            if (toks[size_t(j)].match > j)
                j = toks[size_t(j)].match;
            ++j;
        }
        if (j >= bodyEnd)
            plsError(sql, toks[size_t(bodyEnd)].begin,
                     QStringLiteral("PLS-00103: Encountered the symbol \"END\" when expecting \";\""));
        const Token& first = toks[size_t(i)];
        const size_t mark = edits.size();
        // An empty step or a lone NULL adds no statement.
        if (j == i || (j == i + 1 && isWordToken(sql, first, "NULL"))) {
            // nothing to run
        } else if (isWordToken(sql, first, "INSERT") || isWordToken(sql, first, "UPDATE")
                   || isWordToken(sql, first, "DELETE")) {
            try {
                Parser(sql, toks, reserved, edits, model, dateBinds, declaredType, i, j).statement();
            } catch (const ParseFailure&) {
                edits.truncate(mark);
            }
            // The DML step is rendered with its own edits and the renames; an unparsed statement
            // keeps only the renames and is left for SQLite to reject or run.
            out.statements.push_back(edits.render(first.begin, toks[size_t(j - 1)].end));
        } else if (isNameToken(first) && !reserved[size_t(i)]) {
            int last = i;
            std::string dotted = identifierName(sql, first);
            while (last + 2 < j && isSymbol(sql, toks[size_t(last + 1)], ".") && isNameToken(toks[size_t(last + 2)])) {
                last += 2;
                dotted += "." + identifierName(sql, toks[size_t(last)]);
            }
            const QString oracleName = QString::fromStdString(dotted);
            const ServerModel::Routine* routine = model.find(dotted);
            if (!routine)
                plsError(sql, first.begin, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(oracleName));
            if (!routine->procedure)
                plsError(sql, first.begin,
                         QStringLiteral("PLS-00221: '%1' is not a procedure or is undefined").arg(routineShortName(*routine)));
            int argCount = 0;
            if (last + 1 < j) {
                const Token& open = toks[size_t(last + 1)];
                // After the procedure name only an argument list closing at the step's last token
                // may follow.
                if (!isSymbol(sql, open, "(") || open.match != j - 1)
                    plsError(sql, open.begin, QStringLiteral("PLS-00103: Encountered an unexpected symbol"));
                try {
                    argCount = int(Parser(sql, toks, reserved, edits, model, dateBinds, declaredType, last + 2, j - 1)
                                     .arguments()
                                     .size());
                } catch (const ParseFailure&) {
                    edits.truncate(mark);
                    // Without a parse the arguments are counted as top-level commas plus one:
                    // `p(a, f(b, c))` gives 2 and `p()` gives 0.
                    argCount = last + 2 < j - 1 ? 1 : 0;
                    for (int k = last + 2; k < j - 1; ++k) {
                        if (toks[size_t(k)].match > k)
                            k = toks[size_t(k)].match;
                        else if (isSymbol(sql, toks[size_t(k)], ","))
                            ++argCount;
                    }
                }
            }
            if (routine->argCount >= 0 && argCount != routine->argCount)
                plsError(sql, first.begin,
                         QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'")
                             .arg(routineShortName(*routine)));
            // A procedure call runs as a SELECT of the registered routine.
            out.statements.push_back("SELECT " + edits.render(first.begin, toks[size_t(j - 1)].end));
        } else {
            // Any other first token is a PLS-00103 error naming the word in capitals, or ? for a
            // symbol.
            const QString symbol = first.kind == TokenKind::Word
                ? QString::fromStdString(upperAscii(tokenText(sql, first)))
                : QStringLiteral("?");
            plsError(sql, first.begin, QStringLiteral("PLS-00103: Encountered the symbol \"%1\"").arg(symbol));
        }
        i = j + 1;
    }
}

} // namespace

RewrittenSql rewriteOracle(std::string_view sql, const ServerModel& model, const std::set<std::string>& dateBinds,
                           const DeclaredType& declaredType)
{
    const Lexed lexed = tokenize(sql);
    // An unterminated string is reported before any rewriting.
    if (lexed.unterminated)
        throw DbError(QStringLiteral("ORA-01756: quoted string not properly terminated"));
    const std::vector<Token>& toks = lexed.tokens;
    // Empty input, or a lone ';', is no statement.
    if (toks.empty() || (toks.size() == 1 && isSymbol(sql, toks.front(), ";")))
        throw DbError(QStringLiteral("ORA-00900: invalid SQL statement"));

    RewrittenSql out;
    // Quoted names are gathered from every token, and IDENTIFIED anywhere marks the statement
    // sensitive.
    for (const Token& t : toks) {
        if (t.kind == TokenKind::Quoted)
            out.quotedNames.insert(identifierName(sql, t));
        else if (isWordToken(sql, t, "IDENTIFIED"))
            out.sensitive = true;
    }
    const Token& first = toks.front();
    if (isWordToken(sql, first, "SET") && toks.size() > 1 && isWordToken(sql, toks[1], "ROLE"))
        return setRole(sql, toks);
    const Routines routines(model);
    if (isWordToken(sql, first, "BEGIN")) {
        block(sql, toks, routines, dateBinds, declaredType, out);
        return out;
    }
    // ROLLBACK TO is excluded and takes the ordinary path below; a plain COMMIT or ROLLBACK passes
    // as written.
    if ((isWordToken(sql, first, "COMMIT") || isWordToken(sql, first, "ROLLBACK"))
        && !(toks.size() > 1 && isWordToken(sql, toks[1], "TO"))) {
        out.kind = RewrittenSql::Kind::Transaction;
        out.statements.emplace_back(sql);
        return out;
    }

    TextEdits edits(sql);
    renameTokens(sql, toks, 0, int(toks.size()), edits, routines);
    // Renames form the base that a failed parse truncates back to.
    const size_t renames = edits.size();
    if (isWordToken(sql, first, "SELECT") || isWordToken(sql, first, "WITH") || isWordToken(sql, first, "INSERT")
        || isWordToken(sql, first, "UPDATE") || isWordToken(sql, first, "DELETE")) {
        try {
            const std::vector<bool> reserved = reservedTokens(sql, toks);
            const QueryResult q =
                Parser(sql, toks, reserved, edits, routines, dateBinds, declaredType, 0, int(toks.size())).statement();
            // A result column is reported as a date by its form, or when the callback declares its
            // traced column a date type; its traced table column is reported in columnOrigins.
            for (const ItemInfo& item : q.items) {
                if (item.dateish || (item.dateColumn.resolved && declaredType
                                     && isDateType(declaredType(item.dateColumn.table))))
                    out.dateColumns.insert(item.name);
                if (item.origin.resolved)
                    out.columnOrigins[item.name] = item.origin.table;
            }
        } catch (const ParseFailure&) {
            edits.truncate(renames);
        }
    }
    // Renders all edits that survived over the whole text.
    out.statements.push_back(edits.render());
    return out;
}

} // namespace db::sqlite
