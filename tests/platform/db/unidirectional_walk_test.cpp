// A unidirectional walk: the same values as a query that keeps its rows, one rowset held, no way
// back but running the statement again.
#include "platform/db/CivilTime.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

class UniDirectionalWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Rowsets of 3: a walk over the table lets rows go several times.
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=tester"),
                            QStringLiteral("PASSWORD=x"), QStringLiteral("ROWSET SIZE=3")});
        Query q;
        q.setText(QStringLiteral("create table v (id number(4), n number, d date, s varchar2(40))"));
        q.execute();
        // Beyond 2^53, decimals of up to 15 digits, summer time's first midnight in Sao Paulo (and
        // the test runs under that zone), one- to four-byte UTF-8, and a null in every column.
        const char* const rows[] = {
            "1, 9007199254740993, to_date('04/11/2018', 'DD/MM/YYYY'), 'ação'",
            "2, 0.1 + 0.2, to_date('15/10/2017 00:00:01', 'DD/MM/YYYY HH24:MI:SS'), 'Zürich 日本'",
            "3, 1234567890.12345, to_date('31/12/9999 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), 'emoji 😀 end'",
            "4, -0.005, to_date('01/01/1900', 'DD/MM/YYYY'), 'plain ascii'",
            "5, null, null, null",
            "6, -9007199254740993, to_date('04/11/2018 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), ''",
            "7, 12345678901234.5, to_date('29/02/2024 12:30', 'DD/MM/YYYY HH24:MI'), 'x'",
        };
        for (const char* row : rows) {
            q.setText(QStringLiteral("insert into v values (%1)").arg(QString::fromUtf8(row)));
            q.execute();
        }
    }

    QTemporaryDir dir;
    Database database{QStringLiteral("Data_Base")};
};

// Every field of every row, as a report and an export read them.
struct Reading {
    QVariant variant;
    QString text;
    double number;
    QDateTime date;
    bool null;
    bool operator==(const Reading&) const = default;
};

std::vector<std::vector<Reading>> readAll(Query& q)
{
    std::vector<std::vector<Reading>> rows;
    for (; !q.eof(); q.next()) {
        std::vector<Reading>& row = rows.emplace_back();
        for (int f = 0; f < q.fieldCount(); ++f) {
            const Field field = q.field(f);
            const bool date = field.type() == FieldType::DateTime;
            const bool number = field.type() == FieldType::Float || field.type() == FieldType::Integer;
            row.push_back({field.asVariant(), field.asString(), number ? field.asFloat() : 0.0,
                           date ? field.asDateTime() : QDateTime(), field.isNull()});
        }
    }
    return rows;
}

} // namespace

TEST_F(UniDirectionalWalkTest, GivesTheValuesOfAQueryKeepingItsRows)
{
    const QString sql = QStringLiteral("select id, n, d, s, n * 1 m, trunc(d) + 1/24 h, s || '!' t from v order by id");
    Query kept;
    kept.setText(sql);
    kept.open();
    const std::vector<std::vector<Reading>> expected = readAll(kept);
    ASSERT_EQ(expected.size(), 7u);

    Query walk;
    walk.setText(sql);
    walk.setUniDirectional(true);
    walk.open();
    const std::vector<std::vector<Reading>> got = readAll(walk);
    EXPECT_TRUE(walk.rowsLetGo());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t r = 0; r < got.size(); ++r)
        for (size_t f = 0; f < got[r].size(); ++f) {
            EXPECT_EQ(got[r][f].variant.typeId(), expected[r][f].variant.typeId()) << r << "," << f;
            EXPECT_TRUE(got[r][f] == expected[r][f]) << r << "," << f << ": " << got[r][f].text.toStdString()
                                                      << " / " << expected[r][f].text.toStdString();
        }

    // And the values themselves are right, not merely alike.
    const auto at = [&](int row, int field) { return got[size_t(row)][size_t(field)]; };
    EXPECT_EQ(at(0, 1).text, QStringLiteral("9007199254740993"));
    EXPECT_EQ(at(5, 1).text, QStringLiteral("-9007199254740993"));
    EXPECT_EQ(at(0, 4).text, QStringLiteral("9007199254740993"));
    EXPECT_EQ(at(1, 1).text, QStringLiteral("0.3"));
    EXPECT_EQ(at(1, 4).text, QStringLiteral("0.3"));
    EXPECT_EQ(at(2, 1).text, QStringLiteral("1234567890.12345"));
    EXPECT_EQ(at(6, 1).text, QStringLiteral("12345678901234.5"));
    EXPECT_EQ(at(3, 1).number, -0.005);
    EXPECT_EQ(at(0, 2).date, civilDateTime(QDate(2018, 11, 4)));
    EXPECT_EQ(at(0, 5).date, civilDateTime(QDate(2018, 11, 4), QTime(1, 0)));
    EXPECT_EQ(at(1, 2).date, civilDateTime(QDate(2017, 10, 15), QTime(0, 0, 1)));
    EXPECT_EQ(at(2, 2).date, civilDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(at(0, 3).text, QStringLiteral("ação"));
    EXPECT_EQ(at(1, 3).text, QStringLiteral("Zürich 日本"));
    EXPECT_EQ(at(2, 6).text, QStringLiteral("emoji 😀 end!"));
    for (int f = 1; f < 6; ++f) {
        EXPECT_TRUE(at(4, f).null) << f;
        EXPECT_TRUE(at(4, f).variant.isNull()) << f;
    }
    EXPECT_EQ(at(4, 6).text, QStringLiteral("!"));   // null || '!' is '!' in Oracle
}

TEST_F(UniDirectionalWalkTest, RowsLeftBehindAreReachedOnlyByRunningTheStatementAgain)
{
    Query q;
    q.setText(QStringLiteral("select id from v order by id"));
    q.setUniDirectional(true);
    q.open();
    q.next();
    q.prior();   // within the rowset held: allowed
    EXPECT_EQ(q.field(0).asInteger(), 1);
    for (int i = 0; i < 3; ++i)
        q.next();
    EXPECT_EQ(q.field(0).asInteger(), 4);   // the first row of the second rowset
    EXPECT_THROW(q.prior(), DbError);
    EXPECT_THROW(q.first(), DbError);
    EXPECT_EQ(q.field(0).asInteger(), 4);   // a refused move leaves the row where it was
    while (!q.eof())
        q.next();
    EXPECT_FALSE(q.isEmpty());   // no row held at the end, but the rows were there

    // rewind runs the statement again: a row added since is read.
    Query insert;
    insert.setText(QStringLiteral("insert into v (id) values (8)"));
    insert.execute();
    q.rewind();
    EXPECT_FALSE(q.rowsLetGo());
    EXPECT_EQ(q.field(0).asInteger(), 1);
    int rows = 0;
    for (; !q.eof(); q.next())
        ++rows;
    EXPECT_EQ(rows, 8);

    // A query that let nothing go rewinds without running again.
    Query kept;
    kept.setText(QStringLiteral("select id from v order by id"));
    kept.open();
    kept.next();
    insert.setText(QStringLiteral("delete from v where id = 1"));
    insert.execute();
    kept.rewind();
    EXPECT_EQ(kept.field(0).asInteger(), 1);
}

TEST_F(UniDirectionalWalkTest, ManyRowsOfUnevenTextsReadAsWhenKept)
{
    // Rowsets of 3 over blocks of rows reused again and again, texts of 0 to 40 bytes, some not ASCII.
    const QString sql = QStringLiteral(
        "with c(x) as (select 1 from dual union all select x + 1 from c where x < 2000)"
        " select x, rpad(case when mod(x, 7) = 0 then 'é' else 'a' end, mod(x * 13, 41), 'ü') s,"
        " x / 8 w, to_date('04/11/2018', 'DD/MM/YYYY') + x / 24 d from c");
    Query kept;
    kept.setText(sql);
    kept.open();
    Query walk;
    walk.setText(sql);
    walk.setUniDirectional(true);
    walk.open();
    int rows = 0;
    for (; !walk.eof(); walk.next(), kept.next(), ++rows) {
        ASSERT_FALSE(kept.eof());
        for (int f = 0; f < walk.fieldCount(); ++f)
            ASSERT_EQ(walk.field(f).asString(), kept.field(f).asString()) << rows << "," << f;
        ASSERT_LE(walk.fetchedCount(), 3);
    }
    EXPECT_EQ(rows, 2000);
    EXPECT_TRUE(kept.eof());
}
