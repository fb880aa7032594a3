// The engine's shortcuts (Shortcuts.h) claim to change no answer. Statements drawn by a seeded
// generator over a small typed schema (NULLs, CHAR columns, dates, 18-digit ids) run with every
// shortcut on and again with each one off; any difference in rows or in the error is a fault of
// that shortcut. The seed is fixed, so a failure names a statement that fails again.
#include "SqliteTestSupport.h"
#include "platform/db/sqlite/dialect/OracleRewriter.h"
#include "platform/db/sqlite/functions/Shortcuts.h"
#include <cstdio>
#include <random>

using namespace sqlite_test;

namespace {

class RewriteDifferentialTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        exec(QStringLiteral("create table zepra.dt_a (id number(18) not null, c char(3), k char(1), v varchar2(10),"
                            " n number(10,3), m number(6), d date)"));
        exec(QStringLiteral("create table zepra.dt_b (id number(18), c char(3), m number(6), d date)"));
        const char* const aRows[] = {
            "123456789012345678, 'ab', 'S', 'ab', 1.5, 3, to_date('2024-02-05 10:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "999999999999999999, 'a', 'N', 'ab ', -2.25, 3, to_date('2024-02-05 00:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "900719925474099, 'abc', null, null, 0, -7, null",
            "1, null, 'S', 'x', 1234567.125, null, to_date('2023-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS')",
            "2, ' a', 'N', '', null, 0, to_date('2024-02-05 10:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "9007199254740993, 'é', 'S', 'é', 0.001, 999999, to_date('2024-02-29 12:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "-500000000000000000, 'ab', null, 'ab', -0.5, 3, to_date('2024-02-05 00:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "42, 'a', 'S', 'a', 10, 12, null",
            "43, 'abc', 'N', 'abc', 10, null, to_date('2024-03-01 08:30:00', 'YYYY-MM-DD HH24:MI:SS')",
            "44, null, null, null, null, null, null",
            "45, 'ab', 'S', 'ab  ', 99999.999, -999999, to_date('1999-01-01 00:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "46, 'x', 'N', 'x', 2.5, 12, to_date('2024-02-05 10:00:00', 'YYYY-MM-DD HH24:MI:SS')",
        };
        for (const char* r : aRows)
            exec(QStringLiteral("insert into zepra.dt_a values (%1)").arg(QString::fromUtf8(r)));
        const char* const bRows[] = {
            "123456789012345678, 'ab', 5, to_date('2024-02-05 10:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "999999999999999999, 'a', null, to_date('2024-02-05 00:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "1, 'ab', 3, null",
            "2, null, 7, to_date('2024-02-05 10:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "42, 'abc', 12, to_date('2023-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS')",
            "43, 'é', -7, null",
            "44, 'x', 0, to_date('2024-02-29 12:00:00', 'YYYY-MM-DD HH24:MI:SS')",
            "null, 'ab', 3, to_date('2024-02-05 00:00:00', 'YYYY-MM-DD HH24:MI:SS')",
        };
        for (const char* r : bRows)
            exec(QStringLiteral("insert into zepra.dt_b values (%1)").arg(QString::fromUtf8(r)));
    }

    void TearDown() override
    {
        db::sqlite::shortcuts() = {};
        DriverTest::TearDown();
    }

public:
    // The rows as show() writes them, or the error.
    std::string answer(const std::string& sql)
    {
        std::vector<Row> result;
        const QString error = errorOf([&] { result = rows(QString::fromStdString(sql)); });
        return (error.isEmpty() ? show(result) : error).toStdString();
    }
};

// Draws statements that reach each shortcut, from one seed.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    std::string next()
    {
        switch (pick(4)) {
        case 0:
            return charComparison();
        case 1:
            return correlatedSubquery();
        case 2:
            return windowOverPartition();
        default:
            return arithmetic();
        }
    }

private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    template <size_t N>
    const char* oneOf(const char* const (&items)[N])
    {
        return items[pick(N)];
    }

    // CHAR columns against literals: the bare forms (=, IN) and the collation.
    std::string charComparison()
    {
        static const char* const literals[] = {"'a'", "'ab'", "'abc'", "'ab '", "'a  '", "'abcd'", "''", "' a'",
                                               "'é'",  "'é  '", "'x'",  "'S'",  "'N '", "'S  '", "'  '", "'abc '"};
        const char* column = pick(3) ? "a.c" : "a.k";
        std::string condition;
        switch (pick(4)) {
        case 0:
            condition = std::string(column) + " = " + oneOf(literals);
            break;
        case 1:
            condition = std::string(oneOf(literals)) + " = " + column;
            break;
        case 2: {
            condition = std::string(column) + (pick(4) ? " in (" : " not in (") + oneOf(literals);
            for (size_t i = pick(3); i > 0; --i)
                condition += std::string(", ") + oneOf(literals);
            condition += ")";
            break;
        }
        default:
            condition = std::string(column) + (pick(2) ? " <> " : " >= ") + oneOf(literals);
            break;
        }
        if (pick(3) == 0)
            condition += pick(2) ? " and a.m > 0" : " or a.n is null";
        return "select a.id, a.c from zepra.dt_a a where " + condition + " order by a.id";
    }

    // Correlated scalar subqueries, in the select list and in WHERE.
    std::string correlatedSubquery()
    {
        static const char* const joins[] = {"b.id = a.id", "b.c = a.c", "b.d = a.d", "b.m = a.m", "b.m > a.m",
                                            "b.c = a.c and b.m <> a.m"};
        static const char* const aggregates[] = {"max(b.m)", "min(b.c)", "count(*)", "sum(b.m)", "count(b.d)"};
        static const char* const numbers[] = {"max(b.m)", "count(*)", "sum(b.m)", "count(b.c)", "min(b.id)"};
        // dt_b's ids are unique: one row or none for each outer row.
        static const char* const single[] = {"b.id = a.id", "b.id = a.id and b.m > a.m", "b.id = a.id + 1",
                                             "b.id = a.id and b.c = a.c"};
        const std::string where = std::string(" from zepra.dt_b b where ") + oneOf(joins) + ")";
        switch (pick(4)) {
        case 0:
            return std::string("select a.id, (select ") + oneOf(aggregates) + where + " x from zepra.dt_a a order by a.id";
        case 1:
            return std::string("select a.id, nvl((select ") + oneOf(numbers) + where
                + ", 0) + nvl(a.m, 1) x from zepra.dt_a a order by a.id";
        case 2:
            return std::string("select a.id from zepra.dt_a a where nvl(a.m, 0) <= (select ") + oneOf(numbers) + where
                + " order by a.id";
        default:
            return std::string("select a.id, (select b.") + (pick(2) ? "m" : "d") + " from zepra.dt_b b where "
                + oneOf(single) + ") x from zepra.dt_a a order by a.id";
        }
    }

    // Whole-partition aggregates with an ORDER BY that starts with the partition's columns.
    std::string windowOverPartition()
    {
        static const char* const keys[] = {"a.c", "a.k", "a.m", "a.d", "a.v"};
        static const char* const aggregates[] = {"sum(a.n)", "count(*)", "min(a.id)", "max(a.v)", "avg(a.m)",
                                                 "count(a.d)"};
        const std::string key = oneOf(keys);
        std::string partition = key;
        std::string order = key;
        if (pick(3) == 0) {
            const std::string second = oneOf(keys);
            if (second != key) {
                partition += ", " + second;
                order += ", " + second;
            }
        }
        const std::string call = std::string(oneOf(aggregates)) + " over (partition by " + partition + ")";
        std::string select = "select " + key + ", a.id, " + call + " s";
        if (pick(2))
            select += ", " + std::string(oneOf(aggregates)) + " over (partition by " + partition + ") t";
        return select + " from zepra.dt_a a order by " + order + ", a.id" + (pick(4) ? "" : " desc");
    }

    // + - * / over 18-digit ids, small integers and decimals.
    std::string arithmetic()
    {
        const std::string e = term(3);
        if (pick(3) == 0)
            return "select a.id from zepra.dt_a a where " + e + " > " + term(1) + " order by a.id";
        return "select a.id, " + e + " x from zepra.dt_a a order by a.id";
    }

    std::string term(int depth)
    {
        static const char* const leaves[] = {"a.id", "a.m", "a.n", "1", "-3", "2.5", "0.1", "999999999999999999",
                                             "123456789012345678", "4611686018427387904", "a.id", "a.m"};
        static const char* const operators[] = {" + ", " - ", " * ", " + ", " - ", " * ", " / "};
        if (depth == 0 || pick(3) == 0)
            return oneOf(leaves);
        return "(" + term(depth - 1) + oneOf(operators) + term(depth - 1) + ")";
    }

    std::mt19937 random_;
};

using Switch = bool db::sqlite::Shortcuts::*;

struct Shortcut {
    const char* name;
    Switch on;
};

const Shortcut kShortcuts[] = {
    {"bare CHAR forms", &db::sqlite::Shortcuts::bareCharForms},
    {"subquery cache", &db::sqlite::Shortcuts::subqueryCache},
    {"shared window sort", &db::sqlite::Shortcuts::sharedWindowSort},
    {"integer arithmetic", &db::sqlite::Shortcuts::integerArithmetic},
};

constexpr int kStatements = 3000;

} // namespace

TEST_F(RewriteDifferentialTest, EveryShortcutAnswersAsThePlainForm)
{
    Generator generator(20240205);
    int compared = 0;
    int failed = 0;
    int errors = 0;
    for (int i = 0; i < kStatements; ++i) {
        const std::string sql = generator.next();
        const std::string expected = answer(sql);
        errors += expected.rfind("ORA-", 0) == 0;
        for (const Shortcut& s : kShortcuts) {
            db::sqlite::shortcuts().*(s.on) = false;
            const std::string plain = answer(sql);
            db::sqlite::shortcuts().*(s.on) = true;
            ++compared;
            if (plain != expected && ++failed <= 20)
                ADD_FAILURE() << s.name << " changes the answer of\n  " << sql << "\n  with it: " << expected
                              << "\n  without: " << plain;
        }
    }
    EXPECT_EQ(failed, 0);
    // Most statements answer with rows: the comparisons are of answers, not of errors alike.
    EXPECT_LT(errors, kStatements / 20);
    std::printf("[ differential ] %d statements, %d comparisons, %d errors alike\n", kStatements, compared, errors);
}

// The switches reach what they claim: with one off, its form is gone from the text that runs;
// with all on, the text is the one the engine always ran.
TEST_F(RewriteDifferentialTest, EachSwitchTurnsItsFormOff)
{
    const auto declared = [](const db::sqlite::RewrittenSql::Origin& c) -> std::string {
        const QString column = QString::fromStdString(c.column).toUpper();
        return column == QLatin1String("C") ? "CHAR(3)" : column == QLatin1String("D") ? "DATE" : "NUMBER(6)";
    };
    const auto rewritten = [&](const char* sql) {
        return db::sqlite::rewriteOracle(sql, ServerModel::instance(), {}, declared).statements.front();
    };
    const struct {
        Switch on;
        const char* sql;
        const char* form;   // in the text with the shortcut on, not with it off
    } cases[] = {
        {&db::sqlite::Shortcuts::bareCharForms, "select a.id from zepra.dt_a a where a.c = 'ab'", "IN ('ab', 'ab ')"},
        {&db::sqlite::Shortcuts::subqueryCache,
         "select a.id, (select max(b.m) from zepra.dt_b b where b.id = a.id) x from zepra.dt_a a", "ORA_SUBQUERY"},
        {&db::sqlite::Shortcuts::sharedWindowSort,
         "select a.m, sum(a.m) over (partition by a.m) s from zepra.dt_a a order by a.m, a.id", "UNBOUNDED"},
    };
    for (const auto& c : cases) {
        const std::string with = rewritten(c.sql);
        db::sqlite::shortcuts().*(c.on) = false;
        const std::string without = rewritten(c.sql);
        db::sqlite::shortcuts() = {};
        EXPECT_NE(with.find(c.form), std::string::npos) << with;
        EXPECT_EQ(without.find(c.form), std::string::npos) << without;
    }
}
