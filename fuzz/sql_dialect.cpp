// The Oracle dialect front end over any statement: it rewrites or refuses with an Oracle
// error, never anything else, and a rewrite always has something to run.
#include "FuzzInput.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/dialect/OracleRewriter.h"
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
    } catch (const db::DbError& e) {
        FUZZ_CHECK(e.message().startsWith(QLatin1String("ORA-")));
    }
    return 0;
}
