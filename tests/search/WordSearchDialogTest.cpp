// The word search dialog driven as a user drives it: open, type, press keys, click, close.
#include "SearchTestSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include "platform/ui/DialogScript.h"
#include "search/C_PesquisaGlobal5.h"
#include "platform/ui/QueryTableModel.h"
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <set>

using namespace searchtest;

namespace {

const QString products =
    QStringLiteral("select codigo \"Código\", descricao \"Descrição\" from produto order by codigo");

class WordSearchDialogTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        createProducts();
    }

    // Types the text, picks the operator and the case mode, and presses Enter in the search box.
    static void search(TF_PesquisaGlobal5& d, const QString& op, const QString& text,
                       QRadioButton* mode = nullptr)
    {
        d.ComboBox2->setCurrentText(op);
        (mode ? mode : d.RadioMaiuscula)->setChecked(true);
        d.Word_Search->setText(text);
        press(d.Word_Search, Qt::Key_Return);
    }

    static std::set<QString> codes(const TF_PesquisaGlobal5& d)
    {
        const QStringList column = gridColumn(d, 0);
        return {column.begin(), column.end()};
    }

    // Any error box is a failure unless a test scripts it.
    ui::DialogScript unexpectedBoxes{[](const QString& why) { ADD_FAILURE() << why.toStdString(); }};
    TF_PesquisaGlobal5 dialog;
};

} // namespace

TEST_F(WordSearchDialogTest, OpenWrapsTheStatementAndSortsByTheOrderField)
{
    QStringList lines;
    QStringList shown;
    runDialog(dialog, {products, 1, 2, 3, pgWordSearch, QStringLiteral("  Descrição ")},
              [&](TF_PesquisaGlobal5& d) {
                  lines = d.Query.lines();
                  shown = gridColumn(d, 1);
                  d.B_CancelaClick();
              });
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", products, ")", "/* Clausula WHERE */",
                                  "/* Clausula ORDER BY */", "ORDER BY \"Descrição\""}));
    QStringList named = shown;
    named.removeAll(QString());
    QStringList sorted = named;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(named, sorted);
    EXPECT_EQ(shown.size(), 8);
}

TEST_F(WordSearchDialogTest, ColumnNamesWithDoubleQuotesStayIdentifiers)
{
    // A title holding a double quote: the initial sort, a search and a title sort still name it.
    const QString sql =
        QStringLiteral("select codigo \"Código\", descricao \"Nome \"\"X\"\"\" from produto");
    QStringList afterSearch;
    std::set<QString> found;
    QStringList sortedRows;
    runDialog(dialog, {sql, 1, 2, 3, pgWordSearch, QStringLiteral("Nome \"X\"")}, [&](TF_PesquisaGlobal5& d) {
        EXPECT_EQ(d.Query.lines().last(), QStringLiteral("ORDER BY \"Nome \"\"X\"\"\""));
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Nome \"X\""));
        search(d, QStringLiteral("Contendo"), QStringLiteral("lombo"));
        afterSearch = d.Query.lines();
        found = codes(d);
        d.DBGrid1TitleClick(1);
        sortedRows = gridColumn(d, 1);
        d.B_CancelaClick();
    });
    EXPECT_TRUE(afterSearch.contains(QStringLiteral("WHERE Upper(\"Nome \"\"X\"\"\") LIKE '%LOMBO%' ")));
    EXPECT_EQ(found, (std::set<QString>{"7", "8"}));
    EXPECT_EQ(sortedRows, (QStringList{"Lombo SUÍNO", "lombo suíno defumado"}));
}

TEST_F(WordSearchDialogTest, OperatorsAndCaseModesNarrowTheList)
{
    struct Case {
        const char* op;
        QString text;
        int mode;   // 0 Maiúsculas, 1 Minúsculas, 2 Idêntico
        std::set<QString> expected;
    };
    const std::set<QString> named{"1", "2", "3", "4", "5", "7", "8"};
    const Case cases[] = {
        {"Contendo", "bov", 0, {"1", "2"}},
        {"Iniciado", "lombo", 0, {"7", "8"}},
        {"Finalizado", "frango", 0, {"4"}},
        {"=", "frango inteiro", 0, {"3"}},
        {"<", "c", 0, {"5"}},
        {"<=", "costela bovina", 0, {"1", "2", "5"}},
        {">", "lombo suíno", 0, {"8"}},
        {">=", "lombo suíno", 0, {"7", "8"}},
        {"<>", "frango inteiro", 0, {"1", "2", "4", "5", "7", "8"}},
        {"Contendo", "  bov\t", 0, {"1", "2"}},
        {"Contendo", "suíno", 0, {"7", "8"}},
        {"Contendo", "SUÍNO", 1, {"7", "8"}},
        {"Contendo", "SUÍNO", 2, {"7"}},
        {"Contendo", "suíno", 2, {"8"}},
        {"Contendo", "Suíno", 2, {}},
        {"Contendo", "d'ouro", 0, {"5"}},
        {"Contendo", "x' or '1'='1", 0, {}},
        {"Contendo", "", 0, named},
        {"Contendo", "%", 0, named},
        {"Iniciado", "c_", 0, {"1", "2", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 [%2] mode %3").arg(c.op, c.text).arg(c.mode).toStdString());
        std::set<QString> listed;
        bool open = false;
        const QVariant result = runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
            QRadioButton* modes[] = {d.RadioMaiuscula, d.RadioMinuscula, d.RadioIdentico};
            search(d, QString::fromUtf8(c.op), c.text, modes[c.mode]);
            open = d.isVisible();
            if (open) {
                listed = codes(d);
                d.B_CancelaClick();
            }
        });
        if (c.expected.size() == 1) {
            // one match confirms it at once
            EXPECT_FALSE(open);
            EXPECT_EQ(result.toString(), *c.expected.begin());
        } else {
            EXPECT_TRUE(open);
            EXPECT_EQ(listed, c.expected);
            EXPECT_TRUE(result.isNull());
        }
    }
}

TEST_F(WordSearchDialogTest, TypedTextReachesTheStatementOnlyAsALiteral)
{
    QStringList lines;
    runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
        search(d, QStringLiteral("="), QStringLiteral("x'; drop table produto; --"));
        lines = d.Query.lines();
        d.B_CancelaClick();
    });
    EXPECT_EQ(lines.mid(3), (QStringList{"/* Clausula WHERE */",
                                         "WHERE Upper(\"Descrição\") = 'X''; DROP TABLE PRODUTO; --' ",
                                         "/* Clausula ORDER BY */"}));
    EXPECT_EQ(firstColumn(QStringLiteral("select count(*) from produto")), QStringList{"8"});
}

TEST_F(WordSearchDialogTest, SeveralMatchesKeepTheDialogOnTheFirstRowAndTheFocusInTheBox)
{
    runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
        press(d.DBGrid1, Qt::Key_Down);
        press(d.DBGrid1, Qt::Key_Down);
        d.Word_Search->setFocus();
        search(d, QStringLiteral("Contendo"), QStringLiteral("o"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_GE(d.DBGrid1->model()->rowCount(), 2);
        EXPECT_EQ(d.DBGrid1->currentIndex().row(), 0);
        EXPECT_EQ(d.Query.recNo(), 0);
        // the silent abort skips the menu entry's move to the grid
        EXPECT_EQ(d.focusWidget(), d.Word_Search);
        d.B_CancelaClick();
    });
}

// After a search without rows the focus stays in the search text: what the user types goes on
// there and Enter searches again instead of closing with nothing chosen. The empty grid
// confirmed on purpose returns null.
TEST_F(WordSearchDialogTest, NoMatchKeepsTheFocusInTheSearchTextAndConfirmingTheEmptyGridReturnsNull)
{
    bool open = false;
    bool openAfterEnter = false;
    QWidget* focused = nullptr;
    QString typed;
    const QVariant result = runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
        search(d, QStringLiteral("Contendo"), QStringLiteral("peixe"));
        open = d.isVisible();
        focused = d.focusWidget();
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 0);
        EXPECT_EQ(d.DBGrid1->model()->columnCount(), 2);
        QTest::keyClicks(d.focusWidget(), "s");
        typed = d.Word_Search->text();
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        openAfterEnter = d.isVisible();
        EXPECT_EQ(d.focusWidget(), d.Word_Search);
        press(d.DBGrid1, Qt::Key_Return);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(focused, dialog.Word_Search);
    EXPECT_EQ(typed, QStringLiteral("peixes"));
    EXPECT_TRUE(openAfterEnter) << "Enter after a search without rows closed the dialog";
    EXPECT_TRUE(result.isNull());

    // A double click on the empty grid confirms it as well.
    const QVariant clicked = runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
        search(d, QStringLiteral("Contendo"), QStringLiteral("peixe"));
        QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    });
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(clicked.isNull());
}

TEST_F(WordSearchDialogTest, EverySearchCommandRunsTheSearch)
{
    // Each way to search, with a text matching one row: the dialog closes returning it.
    // F3 and Enter search even with B_Localiza disabled by an empty box; here the box is not
    // empty, so the button runs too.
    const std::function<void(TF_PesquisaGlobal5&)> commands[] = {
        [](TF_PesquisaGlobal5& d) { press(d.Word_Search, Qt::Key_Return); },
        [](TF_PesquisaGlobal5& d) { press(d.Word_Search, Qt::Key_F3); },
        [](TF_PesquisaGlobal5& d) { press(d.DBGrid1, Qt::Key_F3); },
        [](TF_PesquisaGlobal5& d) { QTest::mouseClick(d.B_Localiza, Qt::LeftButton); },
        [](TF_PesquisaGlobal5& d) { d.Localizar1->trigger(); },
        [](TF_PesquisaGlobal5& d) { d.Pesquisar1->trigger(); },
    };
    int n = 0;
    for (const auto& command : commands) {
        SCOPED_TRACE(n++);
        const QVariant result = runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
            d.Word_Search->setText(QStringLiteral("costela"));
            command(d);
        });
        EXPECT_EQ(result.toInt(), 2);
    }
}

TEST_F(WordSearchDialogTest, EmptyBoxDisablesTheButtonButKeysStillSearch)
{
    runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
        d.Word_Search->setText(QStringLiteral("x"));
        EXPECT_TRUE(d.B_Localiza->isEnabled());
        d.Word_Search->clear();
        EXPECT_FALSE(d.B_Localiza->isEnabled());
        press(d.Word_Search, Qt::Key_F3);
        EXPECT_TRUE(d.Query.lines().contains(QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%%' ")));
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 7);   // every row with a description
        d.B_CancelaClick();
    });
}

TEST_F(WordSearchDialogTest, SortingKeepsTheSearchAndSearchingKeepsTheSort)
{
    const QString where = QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%O%' ");
    const QString order = QStringLiteral("ORDER BY \"Descrição\"");
    const QString tail = QStringLiteral(")");
    const QStringList expectedRows{"Bacon d'Ouro", "Carne Bovina Moída", "Costela bovina", "Coxa de frango",
                                   "Frango Inteiro", "Lombo SUÍNO", "lombo suíno defumado"};
    for (bool sortFirst : {false, true}) {
        SCOPED_TRACE(sortFirst ? "sort, then search" : "search, then sort");
        QStringList lines;
        QStringList rows;
        runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
            QHeaderView* titles = d.DBGrid1->horizontalHeader();
            const QPoint title(titles->sectionViewportPosition(1) + 5, titles->height() / 2);
            if (sortFirst)
                QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, title);
            search(d, QStringLiteral("Contendo"), QStringLiteral("o"));
            if (!sortFirst)
                QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, title);
            lines = d.Query.lines();
            rows = gridColumn(d, 1);
            d.B_CancelaClick();
        });
        EXPECT_EQ(lines.mid(2), (QStringList{tail, "/* Clausula WHERE */", where, "/* Clausula ORDER BY */", order}));
        EXPECT_EQ(rows, expectedRows);
    }
}

TEST_F(WordSearchDialogTest, ClickingATitleAgainKeepsTheAscendingOrder)
{
    QStringList first, second, lines;
    runDialog(dialog, {products + QStringLiteral(" desc")}, [&](TF_PesquisaGlobal5& d) {
        d.DBGrid1TitleClick(0);
        first = gridColumn(d, 0);
        d.DBGrid1TitleClick(0);
        second = gridColumn(d, 0);
        lines = d.Query.lines();
        d.B_CancelaClick();
    });
    EXPECT_EQ(first, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(lines.count(QStringLiteral("ORDER BY \"Código\"")), 1);
    EXPECT_EQ(dialog.DBGrid1->horizontalHeader()->isSortIndicatorShown(), false);
}

TEST_F(WordSearchDialogTest, RowIdIsHiddenFromGridAndFieldListButCanBeReturned)
{
    struct Case {
        QString sql;
        int resultField;
        int defaultField;
        int rowIdColumn;
        QString preselected;
    };
    const Case cases[] = {
        {"select rowid \"ROWID\", codigo \"Código\", descricao \"Descrição\" from produto", 1, 3, 0, "Descrição"},
        {"select rowid \"RowId\", codigo \"Código\", descricao \"Descrição\" from produto", 1, 2, 0, "Código"},
        {"select codigo \"Código\", descricao \"Descrição\", rowid \"rowid\" from produto", 3, 2, 2, "Descrição"},
    };
    // Row 5 re-inserted, so its row identifier differs from its code.
    execute(QStringLiteral("delete from produto where codigo = 5"));
    execute(QStringLiteral("insert into produto values (5, 'Bacon d''Ouro')"));
    const QString rowIdOf5 = firstColumn(QStringLiteral("select rowid from produto where codigo = 5")).value(0);
    ASSERT_NE(rowIdOf5, QStringLiteral("5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QVariant result =
            runDialog(dialog, {c.sql, c.resultField, c.defaultField}, [&](TF_PesquisaGlobal5& d) {
                QStringList entries;
                for (int i = 0; i < d.ComboBox1->count(); ++i)
                    entries << d.ComboBox1->itemText(i);
                EXPECT_EQ(entries, (QStringList{"Código", "Descrição"}));
                EXPECT_EQ(d.ComboBox1->currentText(), c.preselected);
                EXPECT_TRUE(d.DBGrid1->isColumnHidden(c.rowIdColumn));
                // hidden again after every opening: a title sort, then a search for one row
                d.DBGrid1TitleClick(c.rowIdColumn == 0 ? 1 : 0);
                EXPECT_TRUE(d.DBGrid1->isColumnHidden(c.rowIdColumn));
                EXPECT_EQ(d.DBGrid1->currentIndex().column(), c.rowIdColumn == 0 ? 1 : 0);
                d.ComboBox1->setCurrentText(QStringLiteral("Descrição"));
                search(d, QStringLiteral("Contendo"), QStringLiteral("bacon"));
            });
        EXPECT_EQ(result.toString(), rowIdOf5);
    }
}

TEST_F(WordSearchDialogTest, ListOnlyStyleHasNoSearchBarAndStartsInTheGrid)
{
    QVariant result = runDialog(dialog, {products, 2, 2, 3, pgSingle}, [&](TF_PesquisaGlobal5& d) {
        EXPECT_EQ(d.tag(), 0);
        EXPECT_FALSE(d.Panel1->isVisible());
        EXPECT_FALSE(d.B_Localiza->isVisible());
        EXPECT_TRUE(d.B_OK->isVisible());
        EXPECT_EQ(d.focusWidget(), d.DBGrid1);
        const QStringList before = d.Query.lines();
        d.Word_Search->setText(QStringLiteral("costela"));
        press(d.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(d.Query.lines(), before);
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 8);
        press(d.DBGrid1, Qt::Key_Down);
        press(d.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(result.toString(), QStringLiteral("Costela bovina"));

    // the next call with the search bar shows it again
    runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
        EXPECT_EQ(d.tag(), 1);
        EXPECT_TRUE(d.Panel1->isVisible());
        EXPECT_TRUE(d.B_Localiza->isVisible());
        EXPECT_TRUE(d.Pesquisar1->isEnabled());
        EXPECT_EQ(d.focusWidget(), d.Word_Search);
        d.B_CancelaClick();
    });
}

TEST_F(WordSearchDialogTest, ConfirmingReturnsTheResultFieldOfTheGridsCurrentRow)
{
    const std::function<void(TF_PesquisaGlobal5&)> confirms[] = {
        [](TF_PesquisaGlobal5& d) { QTest::mouseClick(d.B_OK, Qt::LeftButton); },
        [](TF_PesquisaGlobal5& d) { press(d.DBGrid1, Qt::Key_Return); },
        [](TF_PesquisaGlobal5& d) { press(d.DBGrid1, Qt::Key_Enter); },
        [](TF_PesquisaGlobal5& d) { d.OK1->trigger(); },
        [](TF_PesquisaGlobal5& d) {
            // as the platform delivers it: a click, then the double click
            const QPoint cell = d.DBGrid1->visualRect(d.DBGrid1->model()->index(2, 1)).center();
            QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell);
        },
        [](TF_PesquisaGlobal5& d) {
            // below the last row, where no row is under the pointer
            const QPoint empty(10, d.DBGrid1->viewport()->height() - 5);
            ASSERT_FALSE(d.DBGrid1->indexAt(empty).isValid());
            QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, empty);
        },
    };
    int n = 0;
    for (const auto& confirm : confirms) {
        SCOPED_TRACE(n++);
        const QVariant result = runDialog(dialog, {products, 2}, [&](TF_PesquisaGlobal5& d) {
            d.DBGrid1->setFocus();
            press(d.DBGrid1, Qt::Key_Down);
            press(d.DBGrid1, Qt::Key_Down);
            confirm(d);
        });
        EXPECT_EQ(result.toString(), QStringLiteral("Frango Inteiro"));
        EXPECT_FALSE(dialog.Query.isOpen());
    }
}

TEST_F(WordSearchDialogTest, EveryWayOfClosingWithoutConfirmingReturnsNull)
{
    const std::function<void(TF_PesquisaGlobal5&)> closes[] = {
        [](TF_PesquisaGlobal5& d) { QTest::mouseClick(d.B_Cancela, Qt::LeftButton); },
        [](TF_PesquisaGlobal5& d) { press(d.DBGrid1, Qt::Key_Escape); },
        [](TF_PesquisaGlobal5& d) { press(d.Word_Search, Qt::Key_Escape); },
        [](TF_PesquisaGlobal5& d) { d.Cancela1->trigger(); },
        [](TF_PesquisaGlobal5& d) { d.close(); },
    };
    int n = 0;
    for (const auto& close : closes) {
        SCOPED_TRACE(n++);
        const QVariant result = runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
            press(d.DBGrid1, Qt::Key_Down);
            close(d);
        });
        EXPECT_TRUE(result.isNull());
        EXPECT_FALSE(result.isValid());
        EXPECT_FALSE(dialog.Query.isOpen());
    }
}

TEST_F(WordSearchDialogTest, TheSearchBarSurvivesBetweenCallsButNotTheSearch)
{
    runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
        d.RadioMinuscula->setChecked(true);
        d.ComboBox1->setCurrentIndex(0);
        d.ComboBox2->setCurrentText(QStringLiteral("="));
        d.Word_Search->setText(QStringLiteral("o"));
        press(d.Word_Search, Qt::Key_Return);
        d.DBGrid1TitleClick(1);
        d.B_CancelaClick();
    });
    runDialog(dialog, {products, 1, 2, 3}, [&](TF_PesquisaGlobal5& d) {
        EXPECT_EQ(d.Query.lines().mid(3), (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 8);
        EXPECT_EQ(d.Word_Search->text(), QStringLiteral("o"));
        EXPECT_EQ(d.Word_Search->selectedText(), QStringLiteral("o"));
        EXPECT_EQ(d.focusWidget(), d.Word_Search);
        EXPECT_TRUE(d.RadioMinuscula->isChecked());
        EXPECT_TRUE(d.B_Localiza->isEnabled());
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Descrição"));
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo"));
        // typing replaces the previous search
        QTest::keyClicks(d.Word_Search, QStringLiteral("bov"));
        EXPECT_EQ(d.Word_Search->text(), QStringLiteral("bov"));
        d.B_CancelaClick();
    });
}

TEST_F(WordSearchDialogTest, ADatabaseErrorInASearchIsReportedAndTheNextSearchRecovers)
{
    ui::DialogScript errors([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    errors.answer(ui::Answer::button(ui::Button::Ok));
    QVariant result = runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
        execute(QStringLiteral("drop table produto"));
        search(d, QStringLiteral("Contendo"), QStringLiteral("bov"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.Query.isOpen());
        EXPECT_EQ(d.DBGrid1->model()->columnCount(), 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        createProducts();
        search(d, QStringLiteral("Contendo"), QStringLiteral("costela"));
    });
    ASSERT_EQ(errors.shown().size(), 1u);
    EXPECT_EQ(errors.shown()[0].type, ui::MessageType::Error);
    EXPECT_TRUE(errors.shown()[0].text.startsWith(QStringLiteral("ORA-")));
    EXPECT_EQ(result.toInt(), 2);
    EXPECT_EQ(dialog.Query.lines().count(QStringLiteral("/* Clausula WHERE */")), 1);
}

TEST_F(WordSearchDialogTest, ConfirmingAfterAFailedSortReturnsNull)
{
    ui::DialogScript errors([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    errors.answer(ui::Answer::button(ui::Button::Ok));
    const QVariant result = runDialog(dialog, {products}, [&](TF_PesquisaGlobal5& d) {
        execute(QStringLiteral("drop table produto"));
        QHeaderView* titles = d.DBGrid1->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(0) + 5, titles->height() / 2));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 0);
        press(d.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(errors.shown().size(), 1u);
    EXPECT_TRUE(result.isNull());
}

TEST_F(WordSearchDialogTest, AFailingStatementLeavesOpenBeforeTheDialogShows)
{
    bool shown = false;
    EXPECT_THROW(runDialog(dialog, {QStringLiteral("select x from tabela_inexistente")},
                           [&](TF_PesquisaGlobal5&) { shown = true; }),
                 db::DbError);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Query.isOpen());
}

TEST_F(WordSearchDialogTest, MenusCarryTheirEntriesAndKeys)
{
    const auto entries = [](const QMenu* menu) {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-")
                                     : a->text() + QLatin1Char('|') + a->shortcut().toString());
        return out;
    };
    EXPECT_EQ(entries(dialog.PopupMenu1), (QStringList{"&Localizar|F3", "-", "OK|Return", "Cancela|Esc"}));
    EXPECT_EQ(entries(dialog.PopupMenu2), (QStringList{"Localizar|Return"}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(dialog.B_Localiza->toolTip(), QStringLiteral("Localiza um registro"));
    QStringList operators;
    for (int i = 0; i < dialog.ComboBox2->count(); ++i)
        operators << dialog.ComboBox2->itemText(i);
    EXPECT_EQ(operators, (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
}

class LargeListTest : public WordSearchDialogTest {
protected:
    void SetUp() override
    {
        WordSearchDialogTest::SetUp();
        createNumbers();
    }
};

TEST_F(LargeListTest, TheGridReadsRowsOnDemand)
{
    runDialog(dialog, {QStringLiteral("select n \"N\", texto \"Texto\" from numeros order by n"), 1, 2, 3, pgSingle},
              [&](TF_PesquisaGlobal5& d) {
                  QAbstractItemModel* model = d.DBGrid1->model();
                  const int first = model->rowCount();
                  EXPECT_LT(first, 200);
                  EXPECT_LT(d.Query.fetchedCount(), 200);
                  d.DBGrid1->scrollToBottom();
                  QCoreApplication::processEvents();
                  EXPECT_GT(model->rowCount(), first);
                  EXPECT_LT(model->rowCount(), 10000);
                  d.B_CancelaClick();
              });
}

TEST_F(LargeListTest, TheSingleMatchCheckStopsAtTheSecondRow)
{
    runDialog(dialog, {QStringLiteral("select n \"N\", texto \"Texto\" from numeros")}, [&](TF_PesquisaGlobal5& d) {
        search(d, QStringLiteral("Iniciado"), QStringLiteral("linha"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_LE(d.Query.fetchedCount(), 2 * d.Query.rowsetSize());
        d.B_CancelaClick();
    });
}

namespace {

// The plant's sessions write dates day/month/year, set by the suite's procedure at log-in.
class DateSearchTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        db::sqlite::ServerModel::instance().addProcedure(
            QStringLiteral("ZEPRA.SET_NLS_PARAMETERS"), 0, [](db::sqlite::ServerSession& s, const std::vector<QVariant>&) {
                s.dateFormat = QStringLiteral("DD/MM/YYYY");
                return QVariant();
            });
        DatabaseFixture::SetUp();
        execute(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
    }
    void TearDown() override
    {
        database.close();
        db::sqlite::ServerModel::instance().clear();
    }

    ui::DialogScript unexpectedBoxes{[](const QString& why) { ADD_FAILURE() << why.toStdString(); }};
    TF_PesquisaGlobal5 dialog;
};

} // namespace

// A date typed in the search box finds the rows whose DATE column holds it, as Oracle compares
// the column's text in the session's format.
TEST_F(DateSearchTest, ATypedDateFindsItInADateColumn)
{
    execute(QStringLiteral("create table coleta (codigo number, data date)"));
    db::Query insert;
    insert.setText(QStringLiteral("insert into coleta values (:codigo, :data)"));
    const QDateTime days[] = {QDateTime(QDate(2024, 2, 5), QTime(8, 30)), QDateTime(QDate(2024, 2, 6), QTime(0, 0)),
                              QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))};
    for (int i = 0; i < 3; ++i) {
        insert.setFloat(QStringLiteral("codigo"), i + 1);
        insert.setDate(QStringLiteral("data"), days[i]);
        insert.execute();
    }
    const QString sql = QStringLiteral("select codigo \"Código\", data \"Data\" from coleta");
    QStringList many;
    const QVariant one = runDialog(dialog, {sql, 1, 2}, [&](TF_PesquisaGlobal5& d) {
        d.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
        d.Word_Search->setFocus();
        QTest::keyClicks(d.Word_Search, QStringLiteral("/02/2024"));
        press(d.Word_Search, Qt::Key_Return);
        many = gridColumn(d, 0);
        d.Word_Search->clear();
        QTest::keyClicks(d.Word_Search, QStringLiteral("06/02/2024"));
        press(d.Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(many, (QStringList{"1", "2"}));
    EXPECT_EQ(one.toString(), QStringLiteral("2"));   // one match is taken at once
}

// A caller that writes `select * from ...` searches a date and a number as one that names its
// columns: the dialog's wrapping SELECT * FROM (...) keeps each column's type, so the typed text
// is read as a date or a number (a text compared with them would find nothing).
TEST_F(WordSearchDialogTest, AStarStatementSearchesDatesAndNumbersByTheirTypes)
{
    execute(QStringLiteral("create table pesagem (lote number(6), pesada date, peso number(10,3))"));
    execute(QStringLiteral("insert into pesagem values (11, date '2024-02-05', 10.1)"));
    execute(QStringLiteral("insert into pesagem values (12, date '2024-02-06', 2.5)"));
    execute(QStringLiteral("insert into pesagem values (13, date '2024-02-07', 10.125)"));
    const struct {
        const char* column;
        const char* text;
        const char* op;
        const char* lote;
    } cases[] = {
        {"PESADA", "06-FEB-24", "=", "12"},
        {"PESADA", "07-FEB-24", ">=", "13"},
        {"PESO", "10.1", "=", "11"},
        {"PESO", "10.125", "=", "13"},
        {"PESO", "3", "<", "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.op + " " + c.text);
        bool open = true;
        const QVariant result =
            runDialog(dialog, {QStringLiteral("select * from pesagem")}, [&](TF_PesquisaGlobal5& d) {
                const int field = d.ComboBox1->findText(QString::fromUtf8(c.column), Qt::MatchFixedString);
                ASSERT_GE(field, 0);
                d.ComboBox1->setCurrentIndex(field);
                search(d, QString::fromUtf8(c.op), QString::fromUtf8(c.text), d.RadioIdentico);
                open = d.isVisible();
                if (open)
                    d.B_CancelaClick();
            });
        // One match confirms it at once.
        EXPECT_FALSE(open);
        EXPECT_EQ(result.toString(), QString::fromUtf8(c.lote));
    }
}
