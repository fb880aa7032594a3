// The two classic search dialogs: the parameter-driven one (the caller's statement with its
// WordSearch parameter, title sorts ascending and descending in turn, the chosen row kept) and
// the first form of the word search dialog.
#include "SearchTestSupport.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/QueryTableModel.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/ClassicSort.h"
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace searchtest;

namespace {

const QString byPattern = QStringLiteral(
    "select codigo, descricao from produto\nwhere upper(descricao) like :WordSearch\norder by codigo");

class ClassicSearchTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        createProducts();
    }

    // Sets the statement, the WordSearch flag and ResultField on the one shared dialog, then hands
    // runShown the script, which runs against that dialog, and the call to Open. It returns
    // whatever runShown returns. A test that calls this twice reuses the dialog, so what the first
    // call left behind (its chosen row, for instance) is still there for the second.
    QVariant open(const QString& sql, bool wordSearch, int resultField,
                  const std::function<void(TF_PesquisaGlobal&)>& script)
    {
        dialog.Query.setText(sql);
        dialog.WordSearch = wordSearch;
        dialog.ResultField = resultField;
        return runShown(dialog, [&] { script(dialog); }, [&] { return dialog.Open(); });
    }

    // Clicks the header viewport 5 pixels right of the section's left edge, at half the header's
    // height. This is a real mouse click on the title, so the dialog's own header handling does
    // the sort, and the point lies inside the section rather than on its border.
    static void clickTitle(QTableView* grid, int column)
    {
        QHeaderView* titles = grid->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(column) + 5, titles->height() / 2));
    }

    // No answers are queued, so any message box the dialog shows reaches the failure handler and
    // fails the test.
    ui::DialogScript unexpectedBoxes{[](const QString& why) { ADD_FAILURE() << why.toStdString(); }};
    TF_PesquisaGlobal dialog;
};

// With WordSearch on, the box starts empty and focused and the grid lists every product except 6.
// Its description is null, and like never matches a null. Each mode then turns " ab\t" into a
// pattern: the text is trimmed and upper-cased to "AB", then the first radio gives "%AB%", the
// second "AB%" and the third "%AB".
TEST_F(ClassicSearchTest, AnEmptyBoxListsEveryRowWithAValueAndTheModesShapeThePattern)
{
    QStringList first;
    QStringList patterns;
    const QVariant chosen = open(byPattern, true, 2, [&](TF_PesquisaGlobal& d) {
        EXPECT_TRUE(d.Word_Search->text().isEmpty());
        EXPECT_TRUE(d.Word_Search->hasFocus());
        // Read before any search, so this is what the dialog lists as it first shows.
        first = gridTexts(d.DBGrid1, 0);
        keepShot(&d, QStringLiteral("search-classic"));
        for (QRadioButton* mode : {d.RadioButton1, d.RadioButton2, d.RadioButton3}) {
            QTest::mouseClick(mode, Qt::LeftButton);
            d.Word_Search->setText(QStringLiteral(" ab\t"));
            QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
            // Reads the value actually bound to :WordSearch, not the box text, so the trimming and
            // upper-casing are checked as well.
            patterns << d.Query.paramByName(QStringLiteral("WordSearch")).value.toString();
        }
        // Starts-with mode with "cos" gives "COS%", which matches only "Costela bovina" (product
        // 2). With ResultField 2 the confirmed value is that description.
        QTest::mouseClick(d.RadioButton2, Qt::LeftButton);
        d.Word_Search->setText(QStringLiteral("cos"));
        press(d.Word_Search, Qt::Key_Return);   // searches, then the grid takes the focus
        EXPECT_TRUE(d.DBGrid1->hasFocus());
        press(d.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(first, (QStringList{"1", "2", "3", "4", "5", "7", "8"}));   // 6 has no description
    EXPECT_EQ(patterns, (QStringList{"%AB%", "AB%", "%AB"}));
    EXPECT_EQ(chosen.toString(), QStringLiteral("Costela bovina"));
    // GetResults counts fields from 1, so 1 is the code of the confirmed row.
    EXPECT_EQ(dialog.GetResults(1).toInt(), 2);
    // Confirming closes the dialog's query.
    EXPECT_FALSE(dialog.Query.isOpen());
}

// Without WordSearch the search panel stays hidden. Three clicks on the description title sort
// ascending, descending, then ascending again. A click on the code title then sorts by code, and
// the caller's where clause survives every rewrite.
TEST_F(ClassicSearchTest, TitleClicksSortUpDownUpAndKeepTheCallersCondition)
{
    QStringList orders[4];
    open(QStringLiteral("select codigo, descricao from produto\nwhere codigo < 8"), false, 1,
         [&](TF_PesquisaGlobal& d) {
             EXPECT_FALSE(d.Panel1->isVisible());
             for (int click = 0; click < 3; ++click) {
                 clickTitle(d.DBGrid1, 1);
                 orders[click] = gridTexts(d.DBGrid1, 0);
             }
             clickTitle(d.DBGrid1, 0);
             orders[3] = gridTexts(d.DBGrid1, 0);
             EXPECT_TRUE(d.Query.text().contains(QStringLiteral("where codigo < 8")));
             d.B_CancelaClick();
         });
    // By description; Oracle puts nulls last ascending and first descending (SQL Language
    // Reference, ORDER BY clause: NULLS LAST is the default for ascending order).
    EXPECT_EQ(orders[0], (QStringList{"5", "1", "2", "4", "3", "7", "6"}));
    // A third click gives back the first click's order.
    EXPECT_EQ(orders[2], orders[0]);
    // The descending order is the exact reverse of the ascending one, so product 6 moves from last
    // to first.
    QStringList down = orders[0];
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(orders[1], down);
    // The where clause limits the list to codes below 8, hence seven rows.
    EXPECT_EQ(orders[3], (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
}

// classicSortedStatement keeps everything before the first where and the first order by, in any
// case. It writes back the where part in lower case after one more space and drops the old order
// by. It then appends an order by on the quoted field with an ASC marker comment. If the old order
// already named the field with the ASC marker, DESC is written instead; DESC turns back into ASC.
// An order by on the field without either marker is removed and nothing is appended.
TEST(ClassicSort, TheStatementIsSplitAtItsFirstWhereAndOrderBy)
{
    const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    const QString desc = QStringLiteral(" DESC /* ORDER DESC */");
    struct Case {
        const char* name;
        QString text;
        QString field;
        QString expected;
    } cases[] = {
        {"neither", "select a from t\r\n", "A", "select a from t\r\n order by \"A\"" + asc},
        {"where only", "select a from t\r\nWHERE a > 1\r\n", "A", "select a from t\r\n where a > 1 order by \"A\"" + asc},
        {"order by only, another column", "select a, b from t\r\norder by b\r\n", "A",
         "select a, b from t\r\n order by \"A\"" + asc},
        {"both, second click descends", "select a from t where a > 1 order by \"A\"" + asc + "\r\n", "A",
         "select a from t  where a > 1 order by \"A\"" + desc},
        {"third click ascends again", "select a from t order by \"A\"" + desc + "\r\n", "A",
         "select a from t  order by \"A\"" + asc},
        {"an order equal to the column is lost", "select a from t\r\norder by \"A\"\r\n", "A", "select a from t\r\n"},
        {"quotes in the name are doubled", "select 1 \"a\"\"b\" from dual\r\n", "a\"b",
         "select 1 \"a\"\"b\" from dual\r\n order by \"a\"\"b\"" + asc},
    };
    // Each case's name is streamed into the failure message, so a failing row can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(search::classicSortedStatement(c.text, c.field), c.expected) << c.name;
}

// The literal 'order by x' makes the sort cut the statement inside the string, so the database
// refuses it. The dialog reports "Erro no filtro!" once and puts back both the previous statement
// and its rows.
TEST_F(ClassicSearchTest, AStatementTheSortBreaksIsReportedAndComesBack)
{
    ui::DialogScript script([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    // Queues one OK, the answer for the single expected error box.
    script.answer(ui::Answer::button(ui::Button::Ok));
    QStringList before, after;
    QString textBefore, textAfter;
    // "order by" inside a literal splits the statement in the wrong place.
    open(QStringLiteral("select codigo, descricao from produto where descricao <> 'order by x'"), false, 1,
         [&](TF_PesquisaGlobal& d) {
             before = gridTexts(d.DBGrid1, 0);
             textBefore = d.Query.text();
             clickTitle(d.DBGrid1, 1);
             after = gridTexts(d.DBGrid1, 0);
             textAfter = d.Query.text();
             d.B_CancelaClick();
         });
    // Exactly one box: the failed sort must not report twice or loop.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().front().text, QStringLiteral("Erro no filtro!"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(textAfter, textBefore);
}

// First call: with the box empty the rows come in code order, so Down moves to code 2 and OK
// confirms it. The second call is cancelled with Escape and returns null, yet GetResults still
// holds the row from the first call. There are two fields, so index 3 throws.
TEST_F(ClassicSearchTest, GetResultsKeepsTheLastConfirmedRowThroughACancel)
{
    open(byPattern, true, 1, [](TF_PesquisaGlobal& d) {
        d.DBGrid1->setFocus();
        press(d.DBGrid1, Qt::Key_Down);
        QTest::mouseClick(d.B_OK, Qt::LeftButton);
    });
    // Same dialog object, so anything the first call stored is still there for this one.
    const QVariant cancelled = open(byPattern, true, 1, [](TF_PesquisaGlobal& d) { press(d.DBGrid1, Qt::Key_Escape); });
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_EQ(dialog.GetResults(1).toInt(), 2);
    EXPECT_EQ(dialog.GetResults(2).toString(), QStringLiteral("Costela bovina"));
    EXPECT_THROW(dialog.GetResults(3), std::out_of_range);
}

// Each hostile text is bound only as the :WordSearch value. The statement text stays exactly the
// same and no description matches, so the grid is empty.
TEST_F(ClassicSearchTest, HostileTextsReachTheStatementOnlyAsTheParameter)
{
    open(byPattern, true, 1, [](TF_PesquisaGlobal& d) {
        const QString statement = d.Query.text();
        for (const QString& text : {QStringLiteral("%' or 1=1 --"), QStringLiteral("\") or (\""),
                                    QStringLiteral("*/ or /*"), QStringLiteral("a\nwhere 1=1")}) {
            d.Word_Search->setText(text);
            QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
            EXPECT_EQ(d.DataSource1->rowCount(), 0) << text.toStdString();
            EXPECT_EQ(d.Query.text(), statement);
        }
        // The apostrophe travels as data. Both sides are upper-cased, so "D'OU" matches "Bacon
        // d'Ouro".
        d.Word_Search->setText(QStringLiteral("d'ou"));
        QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
        EXPECT_EQ(gridTexts(d.DBGrid1, 1), QStringList{QStringLiteral("Bacon d'Ouro")});
        d.B_CancelaClick();
    });
}

class FirstWordSearchTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        createProducts();
    }
    ui::DialogScript unexpectedBoxes{[](const QString& why) { ADD_FAILURE() << why.toStdString(); }};
    TF_PesquisaGlobal2 dialog;
};

// The field combo lists the statement's columns, ROWID among them, and the operator combo starts
// on "Contendo". Searching DESCRICAO (index 2) for "inteiro" leaves a single row (code 3). The
// dialog stays open until Enter in the grid confirms that row.
TEST_F(FirstWordSearchTest, OneMatchStaysListedAndEnterInTheGridConfirms)
{
    QString preselected;
    QStringList fields;
    const QVariant chosen = runShown(dialog, [&] {
        preselected = dialog.ComboBox2->currentText();
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            fields << dialog.ComboBox1->itemText(i);
        EXPECT_TRUE(dialog.Word_Search->hasFocus());
        dialog.ComboBox1->setCurrentIndex(2);
        dialog.Word_Search->setText(QStringLiteral("inteiro"));
        QTest::mouseClick(dialog.B_Pesquisa, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        // Column 1 holds the code here because ROWID takes column 0 and is visible.
        EXPECT_EQ(gridTexts(dialog.DBGrid1, 1), QStringList{"3"});
        EXPECT_FALSE(dialog.DBGrid1->isColumnHidden(0));   // ROWID is shown here
        keepShot(&dialog, QStringLiteral("search-first-word-search"));
        dialog.DBGrid1->setFocus();
        press(dialog.DBGrid1, Qt::Key_Return);
    }, [&] {
        return dialog.Open(QStringLiteral("select rowid, codigo, descricao from produto"), 3, 2, 1, pgWordSearch);
    });
    EXPECT_EQ(preselected, QStringLiteral("Contendo"));
    EXPECT_EQ(fields, (QStringList{"ROWID", "CODIGO", "DESCRICAO"}));
    EXPECT_EQ(chosen.toString(), QStringLiteral("Frango Inteiro"));
}

// In this dialog a second click on the same title repeats the ascending order; it never turns to
// descending. The rewritten statement ends in ORDER BY on the quoted column name.
TEST_F(FirstWordSearchTest, TitleClicksAlwaysSortAscending)
{
    QStringList before, first, second;
    runShown(dialog, [&] {
        QHeaderView* titles = dialog.DBGrid1->horizontalHeader();
        const QPoint description(titles->sectionViewportPosition(1) + 5, titles->height() / 2);
        before = gridTexts(dialog.DBGrid1, 0);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, description);
        first = gridTexts(dialog.DBGrid1, 0);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, description);
        second = gridTexts(dialog.DBGrid1, 0);
        EXPECT_TRUE(dialog.Query.lines().last().endsWith(QStringLiteral("ORDER BY \"DESCRICAO\"")));
        dialog.B_CancelaClick();
    }, [&] { return dialog.Open(QStringLiteral("select codigo, descricao from produto"), 1, 1, 1, pgSingle); });
    // No where clause, so product 6 is listed too, in insertion order before any click.
    EXPECT_EQ(before, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));   // as inserted
    // By description, capitals first, the product without one last.
    EXPECT_EQ(first, (QStringList{"5", "1", "2", "4", "3", "7", "8", "6"}));
    EXPECT_EQ(second, first);
    // With pgSingle the search panel stays hidden.
    EXPECT_FALSE(dialog.Panel1->isVisible());
}

} // namespace
