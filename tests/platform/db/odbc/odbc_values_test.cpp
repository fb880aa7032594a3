// Values through the pass-through driver as the server gives them: each kind of column, nulls,
// empty texts, and parameters bound by name and by number.
#include "PgServer.h"
#include "platform/db/CivilTime.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

using db::FieldType;
using db::Query;

namespace {

class OdbcValues : public testing::Test {
protected:
    pgtest::PgDatabase pg;
};

const QString kLongText = QString(70000, QChar(u'ç')) + QStringLiteral("end");

// Every kind of column, one row of values and one of nulls. A temporary table lives as long as
// the connection, so each test has its own.
void makeKinds()
{
    pgtest::exec(QStringLiteral("Pg_Base"), QStringLiteral(
        "create temporary table kinds (n smallint, i integer, b bigint, d numeric(12,3), f double precision,"
        " v varchar(20), c char(3), t text, dt date, ts timestamp, bin bytea, e varchar(5), w numeric(18,0),"
        " ws numeric(18,0))"));
    db::Query q(QStringLiteral("Pg_Base"));
    q.setText(QStringLiteral(
        "insert into kinds values (-7, 2000000000, 9000000000000, 1234.5, 0.25, 'Ação', 'ab', :long,"
        " date '2024-02-29', timestamp '2024-03-01 13:45:07', decode('00ff10', 'hex'), '', -9007199254740993, 42)"));
    q.setString(QStringLiteral("long"), kLongText);
    q.execute();
    pgtest::exec(QStringLiteral("Pg_Base"), QStringLiteral("insert into kinds (n) values (null)"));
}

struct Kind {
    const char* column;
    FieldType type;
    QVariant value;
};

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"n", FieldType::Integer, QVariant(qlonglong(-7))},
        {"i", FieldType::Integer, QVariant(qlonglong(2000000000))},
        {"b", FieldType::Integer, QVariant(qlonglong(9000000000000))},
        {"d", FieldType::Float, QVariant(1234.5)},
        {"f", FieldType::Float, QVariant(0.25)},
        {"v", FieldType::String, QVariant(QStringLiteral("Ação"))},
        {"c", FieldType::String, QVariant(QStringLiteral("ab "))},   // char(n) is padded
        {"t", FieldType::String, QVariant(kLongText)},
        {"dt", FieldType::DateTime, QVariant(db::civilDateTime(QDate(2024, 2, 29), QTime(0, 0)))},
        {"ts", FieldType::DateTime, QVariant(db::civilDateTime(QDate(2024, 3, 1), QTime(13, 45, 7)))},
        {"bin", FieldType::Blob, QVariant(QByteArray("\x00\xff\x10", 3))},
        // A whole NUMBER beyond 2^53 keeps every digit; within it, a float as any number.
        {"w", FieldType::Float, QVariant(qlonglong(-9007199254740993))},
        {"ws", FieldType::Float, QVariant(42.0)},
    };
    return all;
}

// Two shapes of result: bounded columns only (read in blocks) and every column (a large text
// among them: read row by row).
TEST_F(OdbcValues, EveryColumnKindComesTypedAndNullsStayNull)
{
    makeKinds();
    for (const bool withLarge : {false, true}) {
        QStringList columns;
        for (const Kind& k : kinds())
            if (withLarge || (QLatin1String(k.column) != QLatin1String("t") && QLatin1String(k.column) != QLatin1String("bin")))
                columns << QLatin1String(k.column);
        Query q(QStringLiteral("Pg_Base"));
        q.setText(QStringLiteral("select %1 from kinds order by n nulls last").arg(columns.join(QLatin1Char(','))));
        q.open();
        ASSERT_EQ(q.fieldCount(), columns.size());
        for (const Kind& k : kinds()) {
            const int i = q.fieldIndex(QLatin1String(k.column));
            if (i < 0)
                continue;
            SCOPED_TRACE(std::string(k.column) + (withLarge ? " with large columns" : " bounded"));
            EXPECT_EQ(q.field(i).type(), k.type);
            EXPECT_FALSE(q.field(i).isNull());
            EXPECT_EQ(q.field(i).asVariant(), k.value);
            // Of the same type too: QVariant compares numbers across types, and a large id in a
            // double would compare equal to the integer it no longer is.
            EXPECT_EQ(q.field(i).asVariant().typeId(), k.value.typeId());
        }
        q.next();
        ASSERT_FALSE(q.eof());
        for (int i = 1; i < q.fieldCount(); ++i)   // every column but n is null in the second row
            EXPECT_TRUE(q.field(i).isNull()) << columns[i].toStdString();
        q.next();
        EXPECT_TRUE(q.eof());
    }
}

// A column without a declared length may hold more than the size the driver gives for it.
TEST_F(OdbcValues, ATextLongerThanItsColumnsReportedSizeComesWhole)
{
    const QString long300 = QString(300, QLatin1Char('x'));
    Query q(QStringLiteral("Pg_Base"));
    q.setText(QStringLiteral("select cast(repeat('x', 300) as varchar) as v, 1 as n"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), long300);
}

// Oracle would give NULL for '' (SQL Language Reference, "Nulls": "Oracle Database currently
// treats a character value with a length of zero as null"); the driver passes on what the server
// says, and PostgreSQL keeps an empty text.
TEST_F(OdbcValues, EmptyTextIsWhatTheServerReturns)
{
    makeKinds();
    Query q(QStringLiteral("Pg_Base"));
    q.setText(QStringLiteral("select e, length(e) as len, '' as lit from kinds where n = -7"));
    q.open();
    EXPECT_FALSE(q.fieldByName(QStringLiteral("e")).isNull());
    EXPECT_EQ(q.fieldByName(QStringLiteral("e")).asString(), QString());
    EXPECT_EQ(q.fieldByName(QStringLiteral("len")).asInteger(), 0);
    EXPECT_FALSE(q.fieldByName(QStringLiteral("lit")).isNull());
}

struct ParamCase {
    const char* name;
    const char* sql;
    std::function<void(Query&)> set;
    QStringList expected;   // the first column of every row, as text
};

TEST_F(OdbcValues, ParametersByNameAndNumberReachEveryPlace)
{
    const QDateTime leapMorning = db::civilDateTime(QDate(2024, 2, 28), QTime(10, 0));
    const std::vector<ParamCase> cases = {
        {"a name used twice", "select g from generate_series(1, 20) g where g = :n or g = :N * 2 order by g",
         [](Query& q) { q.setFloat(QStringLiteral("n"), 3); }, {QStringLiteral("3"), QStringLiteral("6")}},
        {"numbers, one used twice", "select g from generate_series(1, 20) g where g between :1 and :2 or g = :1 * 4 order by g",
         [](Query& q) {
             q.setFloat(QStringLiteral("1"), 4);
             q.setFloat(QStringLiteral("2"), 5);
         },
         {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("16")}},
        {"a text", "select :who || '!' as t", [](Query& q) { q.setString(QStringLiteral("who"), QStringLiteral("Zé")); },
         {QStringLiteral("Zé!")}},
        {"a date", "select cast(:d as timestamp) + interval '1 day' as t",
         [&](Query& q) { q.setDate(QStringLiteral("d"), leapMorning); },
         {leapMorning.addDays(1).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}},
        {"a null", "select coalesce(cast(:x as varchar), 'none') as t",
         [](Query& q) { q.setNull(QStringLiteral("x"), db::ParamType::String); }, {QStringLiteral("none")}},
        {"places in literals, comments and casts are not places",
         "select ':x' || '5'::int + :n as t -- :y\n", [](Query& q) { q.setFloat(QStringLiteral("n"), 1); },
         {QStringLiteral(":x6")}},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.name);
        Query q(QStringLiteral("Pg_Base"));
        q.setText(QString::fromUtf8(c.sql));
        c.set(q);
        q.open();
        QStringList got;
        for (; !q.eof(); q.next()) {
            const db::Field f = q.field(0);
            got << (f.type() == FieldType::DateTime ? f.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                    : f.asString());
        }
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
