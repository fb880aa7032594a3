// The engine core over the embedded driver: handles, Database, Query.
#include "platform/db/Database.h"
#include "platform/db/CivilTime.h"
#include "platform/db/DbError.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/OracleDate.h"
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

QStringList loginParams(const QTemporaryDir& dir, const QString& extra = {})
{
    QStringList p{QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=tester"),
                  QStringLiteral("PASSWORD=x")};
    if (!extra.isEmpty())
        p << extra;
    return p;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database.setParams(loginParams(dir));
        Query q;
        q.setText(QStringLiteral("create table t (id number not null, name varchar2(20), born date)"));
        q.execute();
        q.setText(QStringLiteral("insert into t values (:id, :name, :born)"));
        for (int i = 1; i <= 5; ++i) {
            q.setFloat(QStringLiteral("id"), i);
            q.setString(QStringLiteral("NAME"), i == 3 ? QString() : QStringLiteral("n%1").arg(i));
            q.setDate(QStringLiteral("born"), db::civilDateTime(QDate(2026, 12, i), QTime(8, 30)));
            q.execute();
        }
    }

    QTemporaryDir dir;
    Database database{QStringLiteral("Data_Base")};
};

} // namespace

TEST_F(EngineTest, DatabaseNameResolvesWithoutRegardToCase)
{
    EXPECT_EQ(Database::find(QStringLiteral("data_base")), &database);
    EXPECT_EQ(Database::find(QStringLiteral("DATA_BASE")), &database);
    EXPECT_EQ(Database::find(QStringLiteral("Other")), nullptr);
    Query q(QStringLiteral("Other"));
    q.setText(QStringLiteral("select 1 from dual"));
    EXPECT_THROW(q.open(), DbError);
}

TEST_F(EngineTest, ParameterListReadsFirstLineAndRefusesChangesWhileConnected)
{
    database.close();
    database.setParams(loginParams(dir) << QStringLiteral("LANGUAGE=2") << QStringLiteral("language=3")
                                        << QStringLiteral("KEY=a=b"));
    EXPECT_EQ(database.param(QStringLiteral("Language")), QStringLiteral("2"));
    EXPECT_EQ(database.param(QStringLiteral("KEY")), QStringLiteral("a=b"));
    EXPECT_TRUE(database.param(QStringLiteral("MISSING")).isEmpty());
    database.open();
    EXPECT_THROW(database.setParams({}), DbError);
    EXPECT_EQ(database.param(QStringLiteral("LANGUAGE")), QStringLiteral("2"));
}

TEST_F(EngineTest, AfterConnectRunsOnOwnLogInOnlyAndAdoptionKeepsOwnersConnection)
{
    int runs = 0;
    Database other(QStringLiteral("Other"));
    other.setParams(loginParams(dir));
    other.afterConnect = [&](Database&) { ++runs; };
    other.open();
    EXPECT_EQ(runs, 1);
    const int hostHandle = Session::defaultSession().openConnection(QStringLiteral("ORACLE"), loginParams(dir));

    other.adopt(hostHandle);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(other.holdsAdoptedHandle());
    EXPECT_THROW(other.setParams({}), DbError);
    other.release();
    EXPECT_FALSE(other.connected());
    EXPECT_TRUE(Session::defaultSession().isOpen(hostHandle));
    other.setParams(loginParams(dir));   // allowed once released

    EXPECT_THROW(other.adopt(987654), DbError);
    Session::defaultSession().closeConnection(hostHandle);
    EXPECT_THROW(other.adopt(hostHandle), DbError);
}

TEST_F(EngineTest, AfterConnectFailurePropagatesToTheQueryThatLoggedIn)
{
    Database other(QStringLiteral("Other"));
    other.setParams(loginParams(dir));
    other.afterConnect = [](Database&) { throw DbError(QStringLiteral("ORA-01979: missing or invalid password for role")); };
    Query q(QStringLiteral("other"));
    q.setText(QStringLiteral("select 1 x from dual"));
    try {
        q.open();
        FAIL() << "expected the after-connect error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 1979);
    }
    EXPECT_TRUE(other.connected());   // the log-in itself stays
}

TEST_F(EngineTest, ParametersAreMatchedByNameAndOneValueServesEveryPlace)
{
    Query q;
    q.addLine(QStringLiteral("select id from t"));
    q.addLine(QStringLiteral(" where id between :Lo and :HI and (:lo > 0 or id = :1) -- :ignored"));
    q.addLine(QStringLiteral("   and name <> ':not_a_param' order by id"));
    ASSERT_EQ(q.params().size(), 3u);
    EXPECT_EQ(q.params()[0].name, QStringLiteral("Lo"));
    q.setFloat(QStringLiteral("lo"), 2);
    q.setFloat(QStringLiteral("hi"), 4);
    EXPECT_THROW(q.open(), DbError);   // :1 has no value
    q.setString(QStringLiteral("1"), QStringLiteral("1"));
    q.open();
    QList<int> ids;
    for (; !q.eof(); q.next())
        ids << q.fieldByName(QStringLiteral("ID")).asInteger();
    EXPECT_EQ(ids, (QList<int>{2, 4}));   // row 3 has a null name

    try {
        q.paramByName(QStringLiteral("nope"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nope")));
    }
}

TEST_F(EngineTest, ChangingTheTextClosesTheQueryAndKeepsValuesOfRemainingNames)
{
    Query q;
    q.setText(QStringLiteral("select id from t where id = :id"));
    q.setFloat(QStringLiteral("id"), 2);
    q.open();
    EXPECT_TRUE(q.isOpen());
    q.setText(QStringLiteral("select name from t where id = :ID"));
    EXPECT_FALSE(q.isOpen());
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("n2"));
}

TEST_F(EngineTest, NavigationAndTypedFieldReads)
{
    Query q;
    q.setText(QStringLiteral("select id, name, born from t order by id"));
    q.open();
    EXPECT_FALSE(q.isEmpty());
    EXPECT_EQ(q.recNo(), 0);
    ASSERT_EQ(q.fieldDefs().size(), 3u);
    EXPECT_EQ(q.fieldDefs()[0].name, QStringLiteral("ID"));
    EXPECT_EQ(q.fieldDefs()[0].type, FieldType::Float);
    EXPECT_EQ(q.fieldDefs()[1].type, FieldType::String);
    EXPECT_EQ(q.fieldDefs()[2].type, FieldType::DateTime);
    EXPECT_EQ(q.field(0).asFloat(), 1.0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Born")).asDateTime(), db::civilDateTime(QDate(2026, 12, 1), QTime(8, 30)));
    EXPECT_EQ(q.fieldByName(QStringLiteral("born")).asString(), QStringLiteral("01/12/2026 08:30:00"));
    q.next();
    q.next();
    EXPECT_TRUE(q.fieldByName(QStringLiteral("name")).isNull());   // empty text was bound as null
    EXPECT_EQ(q.fieldByName(QStringLiteral("name")).asString(), QString());
    q.prior();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    while (!q.eof())
        q.next();
    EXPECT_EQ(q.field(0).asInteger(), 5);   // stays on the last row
    q.first();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_THROW(q.fieldByName(QStringLiteral("missing")), DbError);

    q.setText(QStringLiteral("select id from t where id > 99"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.field(0).isNull());
}

TEST_F(EngineTest, RowsAreFetchedOnDemandByRowsetAndKeptForMovingBack)
{
    database.close();
    database.setParams(loginParams(dir, QStringLiteral("ROWSET SIZE=7")));
    Query q;
    q.setText(QStringLiteral(
        "with c(x) as (select 1 from dual union all select x + 1 from c where x < 1000000) select x from c"));
    q.open();
    EXPECT_EQ(q.fetchedCount(), 7);
    for (int i = 0; i < 7; ++i)
        q.next();
    EXPECT_EQ(q.fetchedCount(), 14);
    EXPECT_EQ(q.field(0).asInteger(), 8);
    q.first();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    EXPECT_TRUE(q.moveTo(99));
    EXPECT_EQ(q.field(0).asInteger(), 100);
    EXPECT_LT(q.fetchedCount(), 110);
    EXPECT_FALSE(q.allFetched());
}

TEST_F(EngineTest, AUniDirectionalWalkHoldsOneRowsetAndCannotGoBack)
{
    database.close();
    database.setParams(loginParams(dir, QStringLiteral("ROWSET SIZE=7")));
    Query q;
    q.setText(QStringLiteral("with c(x) as (select 1 from dual union all select x + 1 from c where x < 100) select x from c"));
    q.open();
    q.setUniDirectional(true);
    q.first();   // nothing let go yet: allowed
    int sum = 0, rows = 0, mostHeld = 0;
    for (; !q.eof(); q.next()) {
        sum += q.field(0).asInteger();
        ++rows;
        mostHeld = std::max(mostHeld, q.fetchedCount());
    }
    EXPECT_EQ(rows, 100);
    EXPECT_EQ(sum, 5050);   // every row once, in order
    EXPECT_EQ(mostHeld, 7);
    EXPECT_THROW(q.first(), db::DbError);
    q.open();   // opening again starts afresh
    EXPECT_NO_THROW(q.first());
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

TEST_F(EngineTest, FetchingAheadKeepsTheCurrentRow)
{
    // At the end the query stays at the end, on its last row; at the start, at the start.
    Query small;
    small.setText(QStringLiteral("select id from t order by id"));
    EXPECT_EQ(small.fetchUpTo(10), 0);   // closed: nothing to fetch
    small.open();
    while (!small.eof())
        small.next();
    EXPECT_EQ(small.fetchUpTo(100), 5);
    EXPECT_TRUE(small.allFetched());
    EXPECT_TRUE(small.eof());
    EXPECT_EQ(small.field(0).asInteger(), 5);
    small.first();
    EXPECT_EQ(small.fetchUpTo(100), 5);
    EXPECT_TRUE(small.bof());
    EXPECT_FALSE(small.eof());

    database.close();
    database.setParams(loginParams(dir, QStringLiteral("ROWSET SIZE=7")));
    Query q;
    q.setText(QStringLiteral(
        "with c(x) as (select 1 from dual union all select x + 1 from c where x < 1000000) select x from c"));
    q.open();
    q.next();
    q.next();
    EXPECT_EQ(q.fetchUpTo(20), 21);   // whole rowsets
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_FALSE(q.eof());
    EXPECT_FALSE(q.bof());
    EXPECT_EQ(q.field(0).asInteger(), 3);
    EXPECT_EQ(q.value(20, 0).toInt(), 21);
    EXPECT_EQ(q.fetchUpTo(5), 21);    // already held
    EXPECT_FALSE(q.allFetched());
    q.next();
    EXPECT_EQ(q.field(0).asInteger(), 4);
}

TEST_F(EngineTest, FetchAllAndCachedEditsStayInTheQuery)
{
    Query q;
    q.setText(QStringLiteral("select id, name from t order by id"));
    q.open();
    q.fetchAll();
    EXPECT_TRUE(q.allFetched());
    EXPECT_EQ(q.fetchedCount(), 5);
    q.moveTo(1);
    q.setFieldValue(QStringLiteral("NAME"), QStringLiteral("marked"));
    q.setValue(4, 0, 50);
    EXPECT_EQ(q.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("marked"));
    EXPECT_EQ(q.value(4, 0).toInt(), 50);

    Query check;
    check.setText(QStringLiteral("select count(*) n from t where name = 'marked' or id = 50"));
    check.open();
    EXPECT_EQ(check.field(0).asInteger(), 0);   // nothing written back
}

TEST_F(EngineTest, FieldsReadEveryValueAsTheAskedType)
{
    Query q;
    q.setText(QStringLiteral("create table v (n number, t varchar2(10), d date)"));
    q.execute();
    q.setText(QStringLiteral("insert into v values (2.5, '12', :d)"));
    const QDateTime when = db::civilDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    q.setDate(QStringLiteral("d"), when);
    q.execute();
    q.setText(QStringLiteral("insert into v values (null, 'x', null)"));
    q.execute();
    q.setText(QStringLiteral("select n, t, d, count(*) over () c from v order by t"));
    q.open();

    const Field n = q.field(0), t = q.field(1), d = q.field(2), c = q.field(3);
    EXPECT_EQ(n.asInteger(), 3);   // rounded
    EXPECT_EQ(n.asFloat(), 2.5);
    EXPECT_EQ(t.asInteger(), 12);
    EXPECT_EQ(t.asFloat(), 12.0);
    EXPECT_EQ(d.asDateTime(), when);
    EXPECT_EQ(d.asFloat(), sqlite::toDayCount(when));
    EXPECT_EQ(d.asString(), FormatSettings::dateTimeToText(when));
    EXPECT_EQ(c.asInteger(), 2);
    EXPECT_EQ(c.asString(), QStringLiteral("2"));
    EXPECT_EQ(q.value(0, 3).typeId(), QMetaType::LongLong);
    EXPECT_THROW(t.asDateTime(), DbError);

    q.next();
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(n.asInteger(), 0);
    EXPECT_EQ(n.asFloat(), 0.0);
    EXPECT_TRUE(n.asString().isEmpty());
    EXPECT_FALSE(d.asDateTime().isValid());
    EXPECT_TRUE(q.value(1, 2).isNull());
    try {
        t.asInteger();
        FAIL() << "'x' read as an integer";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'x'")));
    }

    // Edited cells read the same way.
    q.setValue(1, 0, QStringLiteral("7"));
    q.setValue(1, 1, 4.4);
    q.setValue(0, 2, QVariant());
    EXPECT_FALSE(n.isNull());
    EXPECT_EQ(n.asInteger(), 7);
    EXPECT_EQ(t.asInteger(), 4);
    EXPECT_EQ(q.value(1, 1).typeId(), QMetaType::Double);
    q.prior();
    EXPECT_TRUE(d.isNull());
    EXPECT_FALSE(d.asDateTime().isValid());
    EXPECT_EQ(t.asString(), QStringLiteral("12"));

    EXPECT_TRUE(q.value(2, 0).isNull());   // beyond the rows
    EXPECT_THROW(q.setValue(2, 0, 1), DbError);
    q.close();
    EXPECT_TRUE(n.isNull());
}

TEST_F(EngineTest, ClosingTheDatabaseClosesItsDatasets)
{
    Query a, b;
    a.setText(QStringLiteral("select id from t"));
    b.setText(QStringLiteral("select name from t"));
    a.open();
    b.open();
    database.closeDatasets();
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    a.open();
    database.close();
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(database.connected());
}

TEST(FormatSettingsTest, FloatsAndDatesAsText)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(FormatSettings::floatToText(12.0), QStringLiteral("12"));
    EXPECT_EQ(FormatSettings::floatToText(-0.5), QStringLiteral("-0,5"));
    double d = 0;
    EXPECT_TRUE(FormatSettings::textToFloat(QStringLiteral("7"), d));
    EXPECT_EQ(d, 7.0);
    EXPECT_TRUE(FormatSettings::textToFloat(QStringLiteral("7,5"), d));
    EXPECT_EQ(d, 7.5);
    EXPECT_FALSE(FormatSettings::textToFloat(QStringLiteral("7.5"), d));
    EXPECT_FALSE(FormatSettings::textToFloat(QStringLiteral("abc"), d));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FormatSettings::floatToText(-0.5), QStringLiteral("-0.5"));
    EXPECT_TRUE(FormatSettings::textToFloat(QStringLiteral("7.5"), d));
    EXPECT_FALSE(FormatSettings::textToFloat(QStringLiteral("7,5"), d));
    EXPECT_EQ(FormatSettings::dateTimeToText(db::civilDateTime(QDate(2026, 1, 2), QTime(0, 0))), QStringLiteral("02/01/2026"));
}
