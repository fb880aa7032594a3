// The Oracle dialect front end over any statement: it rewrites or refuses with an Oracle
// error, never anything else, and a rewrite always has something to run.
#include "FuzzInput.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/dialect/OracleRewriter.h"
#include "platform/db/sqlite/dialect/OutlineParser.h"
#include "platform/db/sqlite/dialect/SqlLexer.h"
#include "platform/db/sqlite/dialect/Typing.h"
#include "platform/db/sqlite/server/ServerModel.h"

namespace {

const db::sqlite::ServerModel& model()
{
    static db::sqlite::ServerModel* m = [] {
        auto* made = new db::sqlite::ServerModel;
        for (const char* schema : {"zepra", "zepra_fis", "zepra_pcp", "zepra_ven"})
            made->addSchema(QString::fromLatin1(schema));
        const db::sqlite::StoredRoutine none = [](db::sqlite::ServerSession&, const std::vector<QVariant>&) {
            return QVariant();
        };
        made->addFunction(QStringLiteral("ZEPRA.PKG_ZEPRA.GET_EMPRESA"), 0, none);
        made->addFunction(QStringLiteral("ZEPRA.PERMISSAO_EMPRESA"), 1, none);
        made->addProcedure(QStringLiteral("ZEPRA.PKG_ZEPRA.SET_EMPRESA"), 1, none);
        made->addProcedure(QStringLiteral("ZEPRA.SET_NLS_PARAMETERS"), 0, none);
        made->addSequence(QStringLiteral("ZEPRA_PCP.SEQ_LOTE"));
        return made;
    }();
    return *m;
}

// Columns named DATA... are dates, ID... numbers, the rest text; "nada" has none.
std::string declared(const db::sqlite::RewrittenSql::Origin& column)
{
    if (column.table == "nada")
        return {};
    if (column.column.rfind("data", 0) == 0 || column.column.rfind("DATA", 0) == 0)
        return "DATE";
    if (column.column.rfind("id", 0) == 0 || column.column.rfind("ID", 0) == 0)
        return "NUMBER(10)";
    return "VARCHAR2(40)";
}

// A statement the rewrite took has no value left untyped where a type-dependent rule reads it:
// its outline, typed again, holds no comparison of an unknown type with a known one.
bool typedWhereItMatters(std::string_view sql, const db::sqlite::BindTypes& binds)
{
    using namespace db::sqlite;
    using namespace db::sqlite::dialect;
    const Lexed lexed = tokenize(sql);
    const SqlText text{sql, lexed.tokens};
    if (lexed.tokens.empty() || text.isWord(0, "BEGIN") || text.isWord(0, "SET") || text.isWord(0, "COMMIT")
        || text.isWord(0, "ROLLBACK"))
        return true;
    ParamTypes params;
    for (const auto& [name, type] : binds)
        if (type != db::ParamType::Unknown)
            params[name] = type == db::ParamType::Date    ? ValueType::Date
                         : type == db::ParamType::Float ? ValueType::Number
                                                        : ValueType::Text;
    Outline outline;
    const Routines routines(model());
    parseStatement(text, routines, outline, 0, int(lexed.tokens.size()));
    typeStatement(text, outline, [](const ColumnRef& c) { return declared({c.schema, c.table, c.column}); }, params);
    return untypedComparisonOperand(outline) == nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t types = in.byte();
    const std::string_view sql = in.bytes();
    db::sqlite::BindTypes binds;
    const db::ParamType kinds[] = {db::ParamType::String, db::ParamType::Float, db::ParamType::Date,
                                   db::ParamType::Unknown};
    for (const char* name : {"1", "empresa", "data_inicial", "x"})
        binds[name] = kinds[(types >> (2 * binds.size())) & 3];
    try {
        const auto rw = db::sqlite::rewriteOracle(sql, model(), binds, declared);
        FUZZ_CHECK(rw.kind != db::sqlite::RewrittenSql::Kind::Statement || rw.statements.size() == 1);
        FUZZ_CHECK(typedWhereItMatters(sql, binds));
    } catch (const db::DbError& e) {
        FUZZ_CHECK(e.message().startsWith(QLatin1String("ORA-")));
    }
    return 0;
}
