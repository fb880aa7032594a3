// Rows on demand and failures through the pass-through driver: a million-row result, a server
// error with its message, a connection lost under an open query.
#include "PgServer.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include <gtest/gtest.h>

using db::Query;

namespace {

const QString kPg = QStringLiteral("Pg_Base");

// The message of the DbError `run` throws; fails the test when it throws none.
template <typename F>
QString errorOf(F run)
{
    try {
        run();
    } catch (const db::DbError& e) {
        return e.message();
    }
    ADD_FAILURE() << "no DbError";
    return {};
}

class OdbcRows : public testing::Test {
protected:
    pgtest::PgDatabase pg;
};

// Opening holds one rowset; walking one way lets each go before the next, so a million rows
// pass through a query that never holds more than a rowset.
TEST_F(OdbcRows, AMillionRowsComeOnDemand)
{
    constexpr qint64 kRows = 1000000;
    Query q(kPg);
    q.setText(QStringLiteral("select g as id, cast('label ' || g as varchar(20)) as label, g * 0.5 as half,"
                             " date '2024-01-01' + g % 366 as day from generate_series(1, %1) g order by g")
                  .arg(kRows));
    q.setUniDirectional(true);
    q.open();
    EXPECT_EQ(q.fetchedCount(), q.rowsetSize());
    EXPECT_FALSE(q.allFetched());
    qint64 rows = 0, sum = 0, mostHeld = 0;
    for (; !q.eof(); q.next()) {
        ++rows;
        sum += q.field(0).asInteger();
        mostHeld = std::max<qint64>(mostHeld, q.fetchedCount());
    }
    EXPECT_EQ(rows, kRows);
    EXPECT_EQ(sum, kRows * (kRows + 1) / 2);
    EXPECT_LE(mostHeld, q.rowsetSize());
    EXPECT_TRUE(q.allFetched());
}

TEST_F(OdbcRows, ServerErrorsCarryTheServersMessageAndTheConnectionGoesOn)
{
    struct Case {
        const char* name;
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"unknown table", "select * from no_such_table", "relation \"no_such_table\" does not exist"},
        {"syntax", "select from from", "syntax error"},
        // Fails at the 5000th row, after the first blocks came.
        {"while fetching", "select 1 / (g - 5000) as q from generate_series(1, 10000) g", "division by zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Query q(kPg);
        q.setText(QString::fromUtf8(c.sql));
        const QString message = errorOf([&] {
            q.open();
            q.fetchAll();
        });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        Query after(kPg);
        after.setText(QStringLiteral("select 41 + 1 as n"));
        after.open();
        EXPECT_EQ(after.field(0).asInteger(), 42);
    }
}

// The server ends the session (as an administrator or a restart would): the next statement, or
// the next rows of a query already open, fail with an error, never a crash.
TEST_F(OdbcRows, ALostConnectionGivesAnError)
{
    Query pid(kPg);
    pid.setText(QStringLiteral("select pg_backend_pid() as pid"));
    pid.open();
    const double backend = pid.field(0).asFloat();

    Query big(kPg);
    big.setText(QStringLiteral("select g from generate_series(1, 100000) g"));
    big.open();
    ASSERT_FALSE(big.allFetched());

    pgtest::PgDatabase other(QStringLiteral("Pg_Other"));
    Query kill(QStringLiteral("Pg_Other"));
    kill.setText(QStringLiteral("select case when pg_terminate_backend(cast(:pid as integer)) then 1 else 0 end as done"));
    kill.setFloat(QStringLiteral("pid"), backend);
    kill.open();
    ASSERT_EQ(kill.field(0).asInteger(), 1);

    EXPECT_FALSE(errorOf([&] { big.fetchAll(); }).isEmpty());
    Query next(kPg);
    next.setText(QStringLiteral("select 1 as one"));
    EXPECT_FALSE(errorOf([&] { next.open(); }).isEmpty());
    pg.database.close();   // closing what is left of the connection is quiet
}

} // namespace
