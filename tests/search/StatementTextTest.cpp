// Statement text of the search dialogs: quoting, comparisons, WHERE lines and the two sections.
#include "search/SearchCondition.h"
#include "platform/db/SqlQuoting.h"
#include "search/StatementSections.h"
#include "SearchTestSupport.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace search;
using db::sqlQuotedIdentifier;
using db::sqlStringLiteral;

namespace {

std::string str(const QString& s) { return s.toStdString(); }

} // namespace

TEST(SqlQuoting, DoublesOnlyItsOwnQuoteCharacter)
{
    struct Case {
        QString in, literal, identifier;
    };
    const Case cases[] = {
        {"bov", "'bov'", "\"bov\""},
        {"", "''", "\"\""},
        {"d'água", "'d''água'", "\"d'água\""},
        {"'", "''''", "\"'\""},
        {"x' OR '1'='1", "'x'' OR ''1''=''1'", "\"x' OR '1'='1\""},
        {"Nome \"X\"", "'Nome \"X\"'", "\"Nome \"\"X\"\"\""},
        {"a\") or (\"b", "'a\") or (\"b'", "\"a\"\") or (\"\"b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.in));
        EXPECT_EQ(str(sqlStringLiteral(c.in)), str(c.literal));
        EXPECT_EQ(str(sqlQuotedIdentifier(c.in)), str(c.identifier));
    }
}

TEST(Predicado, BuildsEachOperatorsComparisonWithTheTrimmedValueAsALiteral)
{
    struct Case {
        QString op, value, expected;
    };
    const Case cases[] = {
        {"Contendo", "BOV", "LIKE '%BOV%' "},
        {"Iniciado", "BOV", "LIKE 'BOV%' "},
        {"Finalizado", "BOV", "LIKE '%BOV' "},
        {"=", "BOV", "= 'BOV' "},
        {"<", "BOV", "< 'BOV' "},
        {"<=", "BOV", "<= 'BOV' "},
        {">", "BOV", "> 'BOV' "},
        {">=", "BOV", ">= 'BOV' "},
        {"<>", "BOV", "<> 'BOV' "},
        // blanks and control characters at either end go, inner ones stay
        {"=", " \t\r\n A  B \x01\x1f ", "= 'A  B' "},
        // an empty value still compares: "Contendo" then matches every non-null value
        {"Contendo", "", "LIKE '%%' "},
        {"=", "   ", "= '' "},
        // apostrophes are doubled, so typed text never ends the literal
        {"Contendo", "D'OURO", "LIKE '%D''OURO%' "},
        {"=", "x' OR '1'='1", "= 'x'' OR ''1''=''1' "},
        {"Iniciado", "'; drop table produto; --", "LIKE '''; drop table produto; --%' "},
        // LIKE wildcards typed by the user stay wildcards
        {"Contendo", "a_b%", "LIKE '%a_b%%' "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.op + " | " + c.value));
        EXPECT_EQ(str(predicate(c.op, c.value)), str(c.expected));
    }
}

TEST(Predicado, RefusesTextThatIsNotOneOfTheOperators)
{
    for (const char* op : {"", "LIKE", "= 1 or 1 =", "contendo", "= ", "IS NULL --"}) {
        SCOPED_TRACE(op);
        EXPECT_THROW(predicate(QString::fromUtf8(op), QStringLiteral("x")), std::invalid_argument);
    }
    EXPECT_EQ(wordSearchOperators(),
              (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
}

TEST(SearchWhereLine, CaseModeAdjustsBothSidesAndQuotesTheColumn)
{
    struct Case {
        CaseMode mode;
        QString column, op, text, expected;
    };
    const Case cases[] = {
        {CaseMode::Upper, "Descrição", "Contendo", "bov", "WHERE Upper(\"Descrição\") LIKE '%BOV%' "},
        {CaseMode::Upper, "Descrição", "=", "suíno", "WHERE Upper(\"Descrição\") = 'SUÍNO' "},
        {CaseMode::Lower, "Descrição", "Iniciado", "LomBO", "WHERE Lower(\"Descrição\") LIKE 'lombo%' "},
        {CaseMode::Identical, "Descrição", "Finalizado", "SuÍno", "WHERE \"Descrição\" LIKE '%SuÍno' "},
        {CaseMode::Upper, "Nome \"X\"", "<>", "d'ouro", "WHERE Upper(\"Nome \"\"X\"\"\") <> 'D''OURO' "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.expected));
        EXPECT_EQ(str(searchWhereLine(c.column, c.op, c.text, c.mode)), str(c.expected));
    }
}

class StatementSectionsTest : public ::testing::Test {
protected:
    const QString sql = QStringLiteral("select codigo \"Código\" from produto order by 1");
    QStringList lines = inlineView(QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"));
    const QString where = whereMarker();
    const QString orderBy = orderByMarker();
};

TEST_F(StatementSectionsTest, InlineViewEndsWithBothMarkers)
{
    EXPECT_EQ(where, QStringLiteral("/* Clausula WHERE */"));
    EXPECT_EQ(orderBy, QStringLiteral("/* Clausula ORDER BY */"));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", sql, ")", where, orderBy}));
}

TEST_F(StatementSectionsTest, EachSectionIsReplacedWithoutTouchingTheOther)
{
    setWhereLine(lines, QStringLiteral("WHERE a"));
    setOrderByLine(lines, QStringLiteral("ORDER BY x"));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", sql, ")", where, "WHERE a", orderBy, "ORDER BY x"}));

    // replacing again leaves one line per section, not an accumulation
    setWhereLine(lines, QStringLiteral("WHERE b"));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", sql, ")", where, "WHERE b", orderBy, "ORDER BY x"}));
    setOrderByLine(lines, QStringLiteral("ORDER BY y"));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", sql, ")", where, "WHERE b", orderBy, "ORDER BY y"}));
}

TEST_F(StatementSectionsTest, SortFirstThenSearchKeepsTheSort)
{
    setOrderByLine(lines, QStringLiteral("ORDER BY x"));
    setWhereLine(lines, QStringLiteral("WHERE a"));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", sql, ")", where, "WHERE a", orderBy, "ORDER BY x"}));
}

TEST_F(StatementSectionsTest, MarkersInsideTheCallersStatementAreNotTheSections)
{
    // A caller's statement that was itself built with the markers, one line or several.
    const QString inner = QStringLiteral("select * from (select 1 a from dual)\n/* Clausula WHERE */\n"
                                         "where a = 1\n/* Clausula ORDER BY */\norder by a");
    for (const QStringList& callerLines :
         {QStringList{inner}, inner.split(QLatin1Char('\n')), QStringList{where}, QStringList{orderBy}}) {
        QStringList statement = QStringList{"SELECT * FROM ("} + callerLines + QStringList{")", where, orderBy};
        const QStringList head = statement.mid(0, callerLines.size() + 2);
        setWhereLine(statement, QStringLiteral("WHERE b"));
        setOrderByLine(statement, QStringLiteral("ORDER BY c"));
        EXPECT_EQ(statement, (head + QStringList{where, "WHERE b", orderBy, "ORDER BY c"}));
    }
}

TEST_F(StatementSectionsTest, AStatementWithoutItsSectionsIsRefused)
{
    QStringList plain{"select 1 from dual"};
    EXPECT_THROW(setWhereLine(plain, QStringLiteral("WHERE a")), std::logic_error);
    EXPECT_THROW(setOrderByLine(plain, QStringLiteral("ORDER BY a")), std::logic_error);
    QStringList swapped{"select 1 from dual", orderBy, where};
    EXPECT_THROW(setWhereLine(swapped, QStringLiteral("WHERE a")), std::logic_error);
}
