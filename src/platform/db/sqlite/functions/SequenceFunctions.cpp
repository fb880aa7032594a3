// Sequences: ORA_NEXTVAL('SCHEMA.NAME') and ORA_CURRVAL('SCHEMA.NAME'), the front end's form
// of [schema.]sequence.NEXTVAL and .CURRVAL.
#include "Catalogue.h"
#include "FunctionSupport.h"
#include "platform/db/sqlite/server/ServerModel.h"

namespace db::sqlite {

namespace {

// A sequence's last value lives in its schema's file, in a table made by the first NEXTVAL:
// opening a database never writes to it.
const char* const kCreateTable = "CREATE TABLE IF NOT EXISTS \"%1\".ORA_SEQUENCE_VALUES "
                                 "(SEQUENCE_NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL)";
const char* const kAdvance = "INSERT INTO \"%1\".ORA_SEQUENCE_VALUES (SEQUENCE_NAME, LAST_VALUE) VALUES (?1, ?2) "
                             "ON CONFLICT (SEQUENCE_NAME) DO UPDATE SET LAST_VALUE = LAST_VALUE + ?3 "
                             "RETURNING LAST_VALUE";

// The declared sequence; a name without a schema is looked up in the user's own.
const ServerModel::Sequence& sequenceOf(sqlite3_context* ctx, sqlite3_value* name)
{
    QString oracleName = isNull(name) ? QString() : rawText(name).trimmed().toUpper();
    if (!oracleName.isEmpty() && !oracleName.contains(QLatin1Char('.')))
        oracleName = session(ctx).user + QLatin1Char('.') + oracleName;
    const ServerModel::Sequence* sequence = ServerModel::instance().findSequence(oracleName);
    if (!sequence)
        throw DbError(QStringLiteral("ORA-02289: sequence does not exist"));
    return *sequence;
}

void nextValue(sqlite3_context* ctx, int, Args argv)
{
    const ServerModel::Sequence& sequence = sequenceOf(ctx, argv[0]);
    ServerSession& s = session(ctx);
    s.exec(QString::fromLatin1(kCreateTable).arg(sequence.schema).toUtf8().constData());
    const std::vector<Row> rows = s.select(QString::fromLatin1(kAdvance).arg(sequence.schema).toUtf8().constData(),
                                           {sequence.oracleName, qlonglong(sequence.start),
                                            qlonglong(sequence.increment)});
    const qint64 value = rows.at(0).at(0).toLongLong();
    s.sequenceValues[sequence.oracleName] = value;
    sqlite3_result_int64(ctx, value);
}

void currentValue(sqlite3_context* ctx, int, Args argv)
{
    const ServerModel::Sequence& sequence = sequenceOf(ctx, argv[0]);
    const ServerSession& s = session(ctx);
    const auto it = s.sequenceValues.find(sequence.oracleName);
    if (it == s.sequenceValues.end())
        throw DbError(QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session")
                          .arg(sequence.oracleName.section(QLatin1Char('.'), 1)));
    sqlite3_result_int64(ctx, it->second);
}

} // namespace

void sequenceFunctions(Builtins& out)
{
    using R = Builtin::Result;
    // Not deterministic: every call of NEXTVAL advances the sequence.
    out.push_back(internal("ORA_NEXTVAL", R::Number, 1, 1, guarded<nextValue>, false));
    out.push_back(internal("ORA_CURRVAL", R::Number, 1, 1, guarded<currentValue>, false));
}

} // namespace db::sqlite
