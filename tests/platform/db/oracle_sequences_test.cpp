// Sequences declared by the server model, read as seq.NEXTVAL and seq.CURRVAL, their values
// kept in the schema's database file.
#include "OracleCaseTest.h"
#include <QFileInfo>

using namespace sqlite_test;

namespace {

class SequencesTest : public OracleCaseTest {
protected:
    void prepareModel(ServerModel& model) override
    {
        model.addSequence(QStringLiteral("ZEPRA.SEQ_LOTE"));
        model.addSequence(QStringLiteral("zepra_pcp.seq_caixa"), 100, 10);
        model.addSequence(QStringLiteral("ZEPRA.SEQ_DESCE"), -1, -1);
    }

    qint64 fileSize(const char* schema) const
    {
        return QFileInfo(QDir(dir.path()).filePath(QString::fromLatin1(schema) + QStringLiteral(".db"))).size();
    }
};

} // namespace

// "Sequence Pseudocolumns": CURRVAL before the session's first NEXTVAL is ORA-08002; NEXTVAL
// advances by the increment from the start, once per row; an undeclared sequence is ORA-02289.
TEST_F(SequencesTest, NextvalAdvancesAndCurrvalRepeatsTheSessionsLast)
{
    const OracleCase cases[] = {
        {"select zepra.seq_lote.currval from dual",
         "ORA-08002: sequence SEQ_LOTE.CURRVAL is not yet defined in this session"},
        {"select zepra.seq_lote.nextval from dual", "1"},
        {"select zepra.seq_lote.nextval from dual", "2"},
        {"select zepra.seq_lote.currval, zepra.seq_lote.currval from dual", "2|2"},
        {"select zepra_pcp.seq_caixa.nextval from dual", "100"},
        {"select zepra_pcp.seq_caixa.nextval from dual", "110"},
        {"select zepra.seq_desce.nextval, zepra_pcp.seq_caixa.currval from dual", "-1|110"},
        {"select zepra.seq_desce.nextval from dual", "-2"},
        {"select zepra.nao_existe.nextval from dual", "ORA-02289: sequence does not exist"},
        {"select zepra_fis.seq_lote.currval from dual", "ORA-02289: sequence does not exist"},
        // A name without a schema is the user's own (TESTER has none).
        {"select seq_lote.nextval from dual", "ORA-02289: sequence does not exist"},
    };
    expectOracle(cases);

    exec(QStringLiteral("create table zepra.lote (id number)"));
    exec(QStringLiteral("insert into zepra.lote values (zepra.seq_lote.nextval)"));
    exec(QStringLiteral("create table zepra.tres (n number)"));
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("insert into zepra.tres values (%1)").arg(i));
    exec(QStringLiteral("insert into zepra.lote select zepra.seq_lote.nextval from zepra.tres"));
    EXPECT_EQ(show(rows(QStringLiteral("select id from zepra.lote order by id"))), QStringLiteral("3;4;5;6"));
    EXPECT_EQ(show(rows(QStringLiteral("select zepra.seq_lote.currval from dual"))), QStringLiteral("6"));
}

// The last value lives in the schema's file: another session, or a later one, continues from
// it, while CURRVAL stays each session's own. Opening a database writes nothing to it.
TEST_F(SequencesTest, ValuesPersistWithTheSchemaFileAndCurrvalIsPerSession)
{
    EXPECT_EQ(fileSize("zepra"), 0);   // the log-in created nothing
    EXPECT_EQ(show(rows(QStringLiteral("select zepra.seq_lote.nextval from dual"))), QStringLiteral("1"));
    EXPECT_GT(fileSize("zepra"), 0);
    EXPECT_EQ(fileSize("zepra_pcp"), 0);   // only the sequence's own schema

    extraHandle = open();
    db::Connection& other = db::Session::defaultSession().connection(extraHandle);
    auto value = [&](db::Connection& c, const char* sql) {
        auto cursor = c.open(QString::fromLatin1(sql), {});
        Row row;
        return fetchRow(*cursor, row) ? show(row.at(0)) : QStringLiteral("no row");
    };
    EXPECT_TRUE(errorOf([&] { value(other, "select zepra.seq_lote.currval from dual"); })
                    .startsWith(QLatin1String("ORA-08002")));
    EXPECT_EQ(value(other, "select zepra.seq_lote.nextval from dual"), QStringLiteral("2"));
    EXPECT_EQ(value(conn(), "select zepra.seq_lote.currval from dual"), QStringLiteral("1"));
    EXPECT_EQ(value(conn(), "select zepra.seq_lote.nextval from dual"), QStringLiteral("3"));

    db::Session::defaultSession().closeConnection(handle);
    db::Session::defaultSession().closeConnection(extraHandle);
    extraHandle = 0;
    handle = open();
    EXPECT_EQ(value(conn(), "select zepra.seq_lote.nextval from dual"), QStringLiteral("4"));
}

TEST(SequenceModel, AnIncrementOfZeroIsRefused)
{
    ServerModel model;
    const QString error = [&] {
        try {
            model.addSequence(QStringLiteral("ZEPRA.SEQ_PARADA"), 1, 0);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QString();
    }();
    EXPECT_EQ(error, QStringLiteral("ORA-04002: INCREMENT must be a nonzero integer"));
}

// The first NEXTVAL of a schema may come while the statement reads that very schema: the
// table of last values is made then, in a statement of its own.
TEST_F(SequencesTest, TheFirstNextvalMayComeInAStatementReadingItsSchema)
{
    exec(QStringLiteral("create table zepra.tres (n number)"));
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("insert into zepra.tres values (%1)").arg(i));
    EXPECT_EQ(show(rows(QStringLiteral("select n, zepra.seq_lote.nextval from zepra.tres"))),
              QStringLiteral("0|1;1|2;2|3"));
    // "Sequence Pseudocolumns": not in a query with ORDER BY, nor in a subquery or WHERE.
    for (const char* sql : {"select n, zepra.seq_lote.nextval from zepra.tres order by n",
                            "select n from zepra.tres where n < zepra.seq_lote.currval",
                            "select (select zepra.seq_lote.nextval from dual) from dual"})
        EXPECT_EQ(errorOf([&] { rows(QString::fromUtf8(sql)); }),
                  QStringLiteral("ORA-02287: sequence number not allowed here"))
            << sql;
    exec(QStringLiteral("update zepra.tres set n = zepra.seq_lote.nextval where n = 0"));
    EXPECT_EQ(show(rows(QStringLiteral("select max(n) from zepra.tres"))), QStringLiteral("4"));
}
