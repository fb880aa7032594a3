// The report search dialog driven as a user drives it: ticks by mouse and keys, the selection
// bar, the situation filter, double clicks, and what Open returns.
#include "SearchTestSupport.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/QueryTableModel.h"
#include "search/C_PesquisaGlobal5Report.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QRadioButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace searchtest;

namespace {

// The leading "0 sel" column is the one the multi-select dialog shows as tick boxes. clients has
// an ativo flag for the situation filter.
const QString ticks = QStringLiteral("select 0 sel, codigo, descricao from produto order by codigo");
const QString clients = QStringLiteral("select codigo, nome, ativo from cliente order by codigo");

using Result = std::optional<QStringList>;

// Five clients are added besides the products. Clients 2 and 5 have ativo 0, the others 1.
class ReportSearchTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        createProducts();
        execute(QStringLiteral("create table cliente (codigo number, nome varchar2(40), ativo number)"));
        const char* rows[] = {"1, 'Açougue Central', 1", "2, 'Boi Gordo', 0", "3, 'Casa de Carnes', 1",
                              "4, 'Distribuidora Sul', 1", "5, 'Frigorífico Norte', 0"};
        for (const char* r : rows)
            execute(QStringLiteral("insert into cliente values (%1)").arg(QString::fromUtf8(r)));
    }

    // The dialog's parameters are set before Open, which runShown calls. The Result is empty when
    // the dialog is cancelled; otherwise it holds the result field's value of each confirmed row.
    Result run(const QString& sql, bool multi, const std::function<void(TF_PesquisaGlobal5Report&)>& script,
               int resultField = 1)
    {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        dialog.parametrosPesquisa.ResultField = resultField;
        return runShown(dialog, [&] { script(dialog); }, [&] { return dialog.Open(); });
    }

    // A real click on the row's tick box.
    static void clickTick(TF_PesquisaGlobal5Report& d, int row)
    {
        // The check indicator's rect is worked out through the grid's own style, with
        // HasCheckIndicator set so the style places one. The click therefore lands on the box the
        // view draws, whatever the style.
        QStyleOptionViewItem option;
        option.initFrom(d.cxGrid1);
        option.rect = d.cxGrid1->visualRect(d.cxGrid1->model()->index(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = d.cxGrid1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, d.cxGrid1);
        QTest::mouseClick(d.cxGrid1->viewport(), Qt::LeftButton, {}, box.center());
    }

    static QPoint cellCentre(TF_PesquisaGlobal5Report& d, int row, int column)
    {
        return d.cxGrid1->visualRect(d.cxGrid1->model()->index(row, column)).center();
    }

    // Reads the model's tick state for column 0 of every listed row.
    static QList<bool> ticked(TF_PesquisaGlobal5Report& d)
    {
        QList<bool> out;
        for (int row = 0; row < d.DataSource1->rowCount(); ++row)
            out << d.DataSource1->isTicked(row, 0);
        return out;
    }

    // Return in the search box runs the search, using the operator chosen in ComboBox2.
    static void searchFor(TF_PesquisaGlobal5Report& d, const QString& op, const QString& text)
    {
        d.ComboBox2->setCurrentText(op);
        d.Word_Search->setText(text);
        press(d.Word_Search, Qt::Key_Return);
    }

    // With no answers queued, any message box the dialog shows fails the test.
    ui::DialogScript unexpectedBoxes{[](const QString& why) { ADD_FAILURE() << why.toStdString(); }};
    TF_PesquisaGlobal5Report dialog;
};

// The rows are the seven products with a description, in code order (1, 2, 3, 4, 5, 7, 8), so row
// 2 is code 3 and row 0 is code 1. The result follows row order, not the order of the clicks. A
// double click on row 3 (code 4) confirms at once and keeps the earlier tick on row 6 (code 8).
TEST_F(ReportSearchTest, TickedRowsComeBackInResultOrder)
{
    struct Case {
        const char* name;
        std::function<void(TF_PesquisaGlobal5Report&)> act;
        QStringList expected;
    } cases[] = {
        {"two ticked by mouse",
         [](auto& d) {
             clickTick(d, 2);
             clickTick(d, 0);
             keepShot(&d, QStringLiteral("search-report-multi"));
         },
         {"1", "3"}},
        {"none ticked", [](auto&) {}, {}},
        {"ticked by the space bar",
         [](auto& d) {
             d.cxGrid1->setFocus();
             d.cxGrid1->setCurrentIndex(d.cxGrid1->model()->index(4, 0));
             press(d.cxGrid1, Qt::Key_Space);
         },
         {"5"}},
        {"a double click adds its row to the earlier ticks",
         [](auto& d) {
             clickTick(d, 6);
             QTest::mouseClick(d.cxGrid1->viewport(), Qt::LeftButton, {}, cellCentre(d, 3, 1));
             QTest::mouseDClick(d.cxGrid1->viewport(), Qt::LeftButton, {}, cellCentre(d, 3, 1));
         },
         {"4", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = run(ticks, true, [&](TF_PesquisaGlobal5Report& d) {
            c.act(d);
            // The double-click case has already closed the dialog; every other case confirms with
            // OK here.
            if (d.isVisible())
                QTest::mouseClick(d.B_OK, Qt::LeftButton);
        });
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
        // Every case must leave the query closed, since the next run reopens it.
        EXPECT_FALSE(dialog.Query.isOpen());
    }
}

// The single row (code 5) is not confirmed by itself as the dialog shows. OK then returns it
// whether it is ticked or not.
TEST_F(ReportSearchTest, AOneRowResultReturnsItsRowTickedOrNot)
{
    const Result result = run(QStringLiteral("select 0 sel, codigo, descricao from produto where codigo = 5"), true,
                              [](TF_PesquisaGlobal5Report& d) {
                                  EXPECT_TRUE(d.isVisible());   // the search on showing does not close it
                                  QTest::mouseClick(d.B_OK, Qt::LeftButton);
                              },
                              2);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringList{QStringLiteral("Bacon d'Ouro")});
}

// The sort happens only in the grid: the statement's lines stay as they were. Column 2 is the
// description, after the hidden tick column and the code. The second click reverses the order, and
// OK returns the row shown first (code 8), not the statement's first row.
TEST_F(ReportSearchTest, ATitleClickSortsTheListedRowsWithoutTouchingTheStatement)
{
    QStringList sorted, reversed;
    QStringList statement;
    const Result result = run(QStringLiteral("select codigo, descricao from produto"), false, [&](TF_PesquisaGlobal5Report& d) {
        statement = d.Query.lines();
        QHeaderView* titles = d.cxGrid1->horizontalHeader();
        const QPoint title(titles->sectionViewportPosition(2) + 5, titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, title);
        sorted = gridTexts(d.cxGrid1, 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, title);
        reversed = gridTexts(d.cxGrid1, 1);
        EXPECT_EQ(d.Query.lines(), statement);
        d.cxGrid1->setFocus();
        d.cxGrid1->setCurrentIndex(d.cxGrid1->model()->index(0, 1));
        QTest::mouseClick(d.B_OK, Qt::LeftButton);
    }, 2);
    EXPECT_EQ(sorted, (QStringList{"Bacon d'Ouro", "Carne Bovina Moída", "Costela bovina", "Coxa de frango",
                                   "Frango Inteiro", "Lombo SUÍNO", "lombo suíno defumado"}));
    EXPECT_EQ(reversed, (QStringList{"8", "7", "3", "4", "2", "1", "5"}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringList{QStringLiteral("lombo suíno defumado")});   // the row shown first
}

// After a title click the grid shows the rows in another order than the statement's: what OK,
// Enter or a double click confirms is the row highlighted, also after a search and on the next
// call (the sort stays between calls).
TEST_F(ReportSearchTest, TheRowConfirmedAfterATitleSortIsTheRowHighlighted)
{
    // Ordered by code, "frango" matches 3 Frango Inteiro, then 4 Coxa de frango; by description
    // Coxa comes first.
    const auto sortByDescription = [](TF_PesquisaGlobal5Report& d, int column) {
        QHeaderView* titles = d.cxGrid1->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(column) + 5, titles->height() / 2));
    };
    const auto typeSearch = [](TF_PesquisaGlobal5Report& d, const QString& text) {
        d.Word_Search->setFocus();
        d.Word_Search->selectAll();
        QTest::keyClicks(d.Word_Search, text);
        press(d.Word_Search, Qt::Key_Return);
    };
    struct Case {
        const char* name;
        bool multi;
        std::function<void(TF_PesquisaGlobal5Report&)> confirm;
    } cases[] = {
        {"OK button", false, [](auto& d) { QTest::mouseClick(d.B_OK, Qt::LeftButton); }},
        {"Enter in the grid", false, [](auto& d) { press(d.cxGrid1, Qt::Key_Return); }},
        {"double click in multi-select",
         true,
         [](auto& d) {
             // Double-clicks the description cell of whichever row is current after the sort and
             // the search.
             const int highlighted = d.cxGrid1->currentIndex().row();
             const QRect row = d.cxGrid1->visualRect(d.cxGrid1->model()->index(highlighted, 1));
             QTest::mouseDClick(d.cxGrid1->viewport(), Qt::LeftButton, {}, row.center());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = c.multi ? ticks : QStringLiteral("select codigo, descricao from produto order by codigo");
        const int description = 2;   // after SEL, or after the hidden tick column, and CODIGO
        QStringList listed;
        // Sorted by description, "frango" lists code 4 (Coxa de frango) before code 3. Each way of
        // confirming must return 4, the highlighted row, and not 3, the statement's first match.
        Result result = run(sql, c.multi, [&](TF_PesquisaGlobal5Report& d) {
            sortByDescription(d, description);
            typeSearch(d, QStringLiteral("frango"));
            listed = gridTexts(d.cxGrid1, 1);
            EXPECT_TRUE(d.isVisible());
            c.confirm(d);
        });
        EXPECT_EQ(listed, (QStringList{"4", "3"}));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, QStringList{"4"});

        // The next call searches "frango" as it shows, under the same sort.
        result = run(sql, c.multi, [&](TF_PesquisaGlobal5Report& d) {
            listed = gridTexts(d.cxGrid1, 1);
            c.confirm(d);
        });
        EXPECT_EQ(listed, (QStringList{"4", "3"}));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, QStringList{"4"});

        // Back to the statement's order for the next case: sorted by code.
        run(sql, c.multi, [&](TF_PesquisaGlobal5Report& d) {
            // Column 1 is the code, so this click brings back code order, which matches the
            // statement's order. Clearing the box below lets the next case start unfiltered.
            sortByDescription(d, 1);
            d.B_CancelaClick();
        });
        dialog.Word_Search->clear();
    }
}

// A search the database refuses (letters compared with a number) is reported; the dialog stays,
// and the next search shows the designed columns again: the hidden ones hidden, the tick column
// 41 pixels wide, the first data column at least 50.
TEST_F(ReportSearchTest, AFailedSearchIsReportedAndTheNextShowsTheDesignedColumns)
{
    struct Case {
        const char* name;
        QString sql;
        bool multi;
        // The grid has columns 0 to 10. In single-select the tick column 0 is hidden and so is the
        // flag column (3).
        QList<bool> hidden;   // grid columns 0 to 10
    } cases[] = {
        {"single-select with a flag", clients, false,
         {true, false, false, true, true, true, true, true, true, true, true}},
        {"multi-select, four data columns",
         QStringLiteral("select 0 sel, codigo, descricao, codigo * 10 dez, 'x' marca from produto order by codigo"), true,
         {false, false, false, false, false, true, true, true, true, true, true}},
    };
    // After a failed search the model has no columns, so this returns an empty list.
    const auto columns = [](TF_PesquisaGlobal5Report& d) {
        QList<bool> hidden;
        for (int c = 0; c < d.DataSource1->columnCount(); ++c)
            hidden << d.cxGrid1->isColumnHidden(c);
        return hidden;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::DialogScript errors([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
        errors.answer(ui::Answer::button(ui::Button::Ok));
        QList<bool> opened, failed, after;
        int tickWidth = 0, firstWidth = 0, openedTickWidth = 0;
        QStringList found;
        bool visible = false;
        QList<int> shapes;   // the cursor as each search opens the query
        run(c.sql, c.multi, [&](TF_PesquisaGlobal5Report& d) {
            // Records the override cursor each time a search resets the model, or -1 if there is
            // none. The search on showing runs before this connection, so only the failing search
            // and the next one are recorded, both expected under the wait cursor.
            const QMetaObject::Connection watch =
                QObject::connect(d.DataSource1, &QAbstractItemModel::modelAboutToBeReset, [&] {
                    const QCursor* cursor = QGuiApplication::overrideCursor();
                    shapes << (cursor ? int(cursor->shape()) : -1);
                });
            opened = columns(d);
            openedTickWidth = d.cxGrid1->horizontalHeader()->sectionSize(0);
            // Comparing CODIGO with "abc" makes the database raise an error. Its message, starting
            // "ORA-", is shown once as an error box.
            d.ComboBox1->setCurrentText(QStringLiteral("CODIGO"));
            d.ComboBox2->setCurrentText(QStringLiteral("="));
            QTest::mouseClick(d.RadioIdentico, Qt::LeftButton);
            searchFor(d, QStringLiteral("="), QStringLiteral("abc"));
            visible = d.isVisible();
            failed = columns(d);
            // The second search ("<" 4) must rebuild the designed layout. In multi-select it lists
            // codes 1 to 3. In single-select, clients shows only active rows, so it lists 1 and 3.
            QTest::mouseClick(d.RadioMaiuscula, Qt::LeftButton);
            searchFor(d, QStringLiteral("<"), QStringLiteral("4"));
            after = columns(d);
            tickWidth = d.cxGrid1->horizontalHeader()->sectionSize(0);
            firstWidth = d.cxGrid1->columnWidth(1);
            found = gridTexts(d.cxGrid1, 1);
            keepShot(&d, QStringLiteral("search-report-after-failure"));
            QObject::disconnect(watch);
            d.B_CancelaClick();
        });
        ASSERT_EQ(errors.shown().size(), 1u);
        EXPECT_EQ(errors.shown()[0].type, ui::MessageType::Error);
        EXPECT_TRUE(errors.shown()[0].text.startsWith(QStringLiteral("ORA-")));
        EXPECT_TRUE(visible);
        EXPECT_TRUE(failed.isEmpty());   // the failed search leaves no columns
        EXPECT_EQ(opened, c.hidden);
        EXPECT_EQ(after, c.hidden);
        if (c.multi) {   // a hidden column has no width
            EXPECT_EQ(openedTickWidth, 41);
            EXPECT_EQ(tickWidth, 41);
        }
        EXPECT_GE(firstWidth, 50);
        EXPECT_EQ(found, c.multi ? QStringList({"1", "2", "3"}) : QStringList({"1", "3"}));
        EXPECT_EQ(shapes, (QList<int>{Qt::WaitCursor, Qt::WaitCursor}));
        // No override cursor may remain, including after the failed search.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        dialog.Word_Search->clear();
    }
}

// Tick all, then invert, leaves every row unticked. Ticking row 1 and inverting ticks every row
// but row 1. Through all these buttons the grid's current row and the query's record stay on row
// 3.
TEST_F(ReportSearchTest, TickAllThenInvertLeavesEveryRowUntickedAndTheCurrentRowInPlace)
{
    // The search on showing lists the seven products with a description.
    run(ticks, true, [](TF_PesquisaGlobal5Report& d) {
        ASSERT_EQ(d.DataSource1->rowCount(), 7);
        d.cxGrid1->setCurrentIndex(d.cxGrid1->model()->index(3, 1));
        QTest::mouseClick(d.b_SelecionarTodos, Qt::LeftButton);
        EXPECT_EQ(ticked(d), QList<bool>(7, true));
        QTest::mouseClick(d.b_InverterSelecao, Qt::LeftButton);
        EXPECT_EQ(ticked(d), QList<bool>(7, false));
        clickTick(d, 1);
        QTest::mouseClick(d.b_InverterSelecao, Qt::LeftButton);
        EXPECT_EQ(ticked(d), (QList<bool>{true, false, true, true, true, true, true}));
        QTest::mouseClick(d.b_DesmarcarTodos, Qt::LeftButton);
        EXPECT_EQ(ticked(d), QList<bool>(7, false));
        EXPECT_EQ(d.cxGrid1->currentIndex().row(), 3);
        EXPECT_EQ(d.Query.recNo(), 3);
        d.B_CancelaClick();
    });
}

// Single-select hides the tick panel and the tick column. Of the ten data columns only the two
// fields show. Down then Return confirms row 1, code 2, and ResultField 2 returns its description.
TEST_F(ReportSearchTest, SingleSelectReturnsTheCurrentRowAndShowsNoTicks)
{
    const Result result = run(QStringLiteral("select codigo, descricao from produto order by codigo"), false,
                              [](TF_PesquisaGlobal5Report& d) {
                                  EXPECT_FALSE(d.pnlMultiplasSelecao->isVisible());
                                  EXPECT_TRUE(d.cxGrid1->isColumnHidden(0));
                                  EXPECT_FALSE(d.cxGrid1->isColumnHidden(1));
                                  EXPECT_FALSE(d.cxGrid1->isColumnHidden(2));
                                  EXPECT_TRUE(d.cxGrid1->isColumnHidden(3));
                                  d.cxGrid1->setFocus();
                                  press(d.cxGrid1, Qt::Key_Down);
                                  press(d.cxGrid1, Qt::Key_Return);
                              },
                              2);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringList{QStringLiteral("Costela bovina")});
}

// The ativo field brings up the situation panel with only Ativos ticked, so clients 1, 3 and 4 are
// listed. Ticking Inativos too lists all five, and inactive rows get a red foreground. The "n"
// search then keeps three names; "Contendo" matches the capital N in "Norte" as well.
TEST_F(ReportSearchTest, TheSituationFilterFollowsTheFlagAndColoursInactiveRows)
{
    QStringList listed, bothWithN;
    QVariant inactiveColour, activeColour;
    bool panel = false;
    const Result result = run(clients, false, [&](TF_PesquisaGlobal5Report& d) {
        panel = d.pnlAtivo->isVisible();
        listed = gridTexts(d.cxGrid1, 1);   // Ativos only, as it shows
        QTest::mouseClick(d.chkInativos, Qt::LeftButton);   // both
        keepShot(&d, QStringLiteral("search-report-situation"));
        inactiveColour = d.DataSource1->data(d.DataSource1->index(1, 2), Qt::ForegroundRole);
        activeColour = d.DataSource1->data(d.DataSource1->index(0, 2), Qt::ForegroundRole);
        searchFor(d, QStringLiteral("Contendo"), QStringLiteral("n"));
        bothWithN = gridTexts(d.cxGrid1, 2);
        // Inativos alone: of the three with an N only "Frigorífico Norte" is inactive, and one
        // row confirms at once.
        QTest::mouseClick(d.chkAtivos, Qt::LeftButton);
    }, 2);
    EXPECT_TRUE(panel);
    EXPECT_EQ(listed, (QStringList{"1", "3", "4"}));
    EXPECT_EQ(inactiveColour, QVariant(QColor(Qt::red)));
    EXPECT_FALSE(activeColour.isValid());
    EXPECT_EQ(bothWithN, (QStringList{QStringLiteral("Açougue Central"), QStringLiteral("Casa de Carnes"),
                                         QStringLiteral("Frigorífico Norte")}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringList{QStringLiteral("Frigorífico Norte")});
}

// Unticking the only ticked situation asks for one with a single box and keeps the rows listed
// before.
TEST_F(ReportSearchTest, NeitherSituationTickedAsksForOneAndKeepsTheList)
{
    ui::DialogScript script([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    script.answer(ui::Answer::button(ui::Button::Ok));
    QStringList before, after;
    run(QStringLiteral("select codigo, nome, ativo from cliente where ativo in (0, 1)"), false,
        [&](TF_PesquisaGlobal5Report& d) {
            before = gridTexts(d.cxGrid1, 1);
            QTest::mouseClick(d.chkAtivos, Qt::LeftButton);   // neither ticked now
            after = gridTexts(d.cxGrid1, 1);
            d.B_CancelaClick();
        });
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().front().text, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(before, after);
    EXPECT_FALSE(before.isEmpty());
}

// Without an ativo field the panel stays hidden and no row gets a foreground colour.
TEST_F(ReportSearchTest, WithoutAFlagThereIsNoPanelAndNoRedRow)
{
    run(QStringLiteral("select codigo, descricao from produto"), false, [](TF_PesquisaGlobal5Report& d) {
        EXPECT_FALSE(d.pnlAtivo->isVisible());
        for (int row = 0; row < d.DataSource1->rowCount(); ++row)
            EXPECT_FALSE(d.DataSource1->data(d.DataSource1->index(row, 1), Qt::ForegroundRole).isValid());
        d.B_CancelaClick();
    });
}

// Cancel returns no result and puts every parameter back to the values checked below, even those
// the test set beforehand.
TEST_F(ReportSearchTest, CancelReturnsNothingAndResetsTheParameters)
{
    dialog.parametrosPesquisa.DefaultOperator = 1;
    dialog.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
    const Result result = run(clients, true, [](TF_PesquisaGlobal5Report& d) { press(d.cxGrid1, Qt::Key_Escape); });
    EXPECT_FALSE(result.has_value());
    const TParametrosPesquisa& p = dialog.parametrosPesquisa;
    EXPECT_TRUE(p.Sql.isEmpty());
    EXPECT_EQ(p.ResultField, QVariant(1));
    EXPECT_EQ(p.DefaultField, QVariant(2));
    EXPECT_EQ(p.DefaultOperator, QVariant(3));
    EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
}

// The second call must show all four columns, not the column layout left by the one-column call.
TEST_F(ReportSearchTest, ASecondCallWithMoreColumnsShowsThemAll)
{
    QStringList first, second;
    const auto titles = [](TF_PesquisaGlobal5Report& d) {
        QStringList out;
        for (int c = 0; c < d.DataSource1->columnCount(); ++c)
            if (!d.cxGrid1->isColumnHidden(c))
                out << d.DataSource1->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    dialog.parametrosPesquisa.DefaultField = 1;   // the one column is the first entry
    run(QStringLiteral("select codigo from produto"), false, [&](auto& d) { first = titles(d); d.B_CancelaClick(); });
    run(QStringLiteral("select codigo, descricao, codigo * 2 dobro, 'x' marca from produto"), false,
        [&](auto& d) { second = titles(d); d.B_CancelaClick(); });
    EXPECT_EQ(first, QStringList{"CODIGO"});
    EXPECT_EQ(second, (QStringList{"CODIGO", "DESCRICAO", "DOBRO", "MARCA"}));
}

// Eleven fields are one more than grid columns 1 to 10 hold. Open throws before showing, resets
// DefaultField to 2 and leaves the query closed.
TEST_F(ReportSearchTest, AStatementWiderThanTheGridFailsAndResetsTheParameters)
{
    dialog.parametrosPesquisa.Sql = QStringLiteral("select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k from dual");
    dialog.parametrosPesquisa.DefaultField = 4;
    EXPECT_THROW(dialog.Open(), std::runtime_error);
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultField, QVariant(2));
    EXPECT_FALSE(dialog.Query.isOpen());
}

// Each hostile text searched with "Contendo" leaves the query open with no rows: it is compared as
// a literal and never changes the statement. "d'ou" then finds the one product whose description
// holds it.
TEST_F(ReportSearchTest, HostileSearchTextsStayLiterals)
{
    const QString texts[] = {QStringLiteral("x' or '1'='1"), QStringLiteral("\"DESCRICAO\""),
                             QStringLiteral("*/ or 1=1 /*"), QStringLiteral("-- "),
                             QStringLiteral("a\nORDER BY 1"), QStringLiteral("/* Clausula ORDER BY */")};
    run(ticks, true, [&](TF_PesquisaGlobal5Report& d) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            searchFor(d, QStringLiteral("Contendo"), text);
            EXPECT_TRUE(d.Query.isOpen());
            EXPECT_EQ(d.DataSource1->rowCount(), 0);
        }
        searchFor(d, QStringLiteral("Contendo"), QStringLiteral("d'ou"));
        EXPECT_EQ(gridTexts(d.cxGrid1, 2), QStringList{QStringLiteral("Bacon d'Ouro")});
        d.B_CancelaClick();
    });
}

} // namespace
