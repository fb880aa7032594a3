// Opening the R212 window: the line list, the chosen line, the dates, the tab order.
#include "WindowTestSupport.h"
#include "forms/NumEdit.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include <QComboBox>
#include "forms/DateEdit.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace r212window;

namespace {

QStringList lineBoxItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

TEST_F(WindowTest, ListsTheVisibleActiveLinesWithTheCompanysOwnFirst)
{
    // Active deboning lines: the session's company (1) first, then the others, each by name.
    EXPECT_EQ(lineBoxItems(window->cmbLinha),
              (QStringList{"Desossa Bovinos 1", "Desossa Bovinos 2", "Linha Relatório", "Desossa Iguaçu",
                           "Desossa Traseiro", "Desossa Três Corações"}));
    EXPECT_EQ(window->cmbLinha->currentText(), QStringLiteral("Desossa Bovinos 1"));
    EXPECT_EQ(window->linhaSelecionada(), 1);
}

TEST_F(WindowTest, EveryShowingSelectsTheCompanysLineAndTheServersDay)
{
    struct Case {
        double company;
        QString line;   // shown in the box
        double id;
    };
    const Case cases[] = {
        {3, QStringLiteral("Desossa Iguaçu"), 7},
        {4, QStringLiteral("Desossa Três Corações"), 9},
        {77, QStringLiteral("Desossa Bovinos 1"), 1},   // a company without lines: the list's first row
    };
    // The server's day is not the workstation's; the end date is asked for after the start
    // date, here just past midnight.
    int asked = 0;
    db::sqlite::ServerModel::instance().clock = [&asked] {
        return ++asked % 2 ? QDateTime(QDate(2003, 7, 14), QTime(23, 59, 59)) : QDateTime(QDate(2003, 7, 15), QTime(0, 0, 1));
    };
    chooseLine(901);
    enter(window->edtProduto, QStringLiteral("990002"));
    // Coming back from minimised is no new showing.
    window->showMinimized();
    QTest::qWait(20);
    window->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->linhaSelecionada(), 901);
    EXPECT_EQ(asked, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        setCompany(c.company);
        asked = 0;

        reshow();

        EXPECT_EQ(window->cmbLinha->currentText(), c.line);
        EXPECT_EQ(window->linhaSelecionada(), c.id);
        EXPECT_EQ(window->edtDataInicial->date(), QDate(2003, 7, 14));
        EXPECT_EQ(window->edtDataFinal->date(), QDate(2003, 7, 15));
        // What the user left in the other filters stays.
        EXPECT_EQ(window->edtProduto->text(), QStringLiteral("990002"));
        EXPECT_EQ(window->txtProduto->text(), QStringLiteral("Maminha Teste"));
    }
}

TEST_F(WindowTest, StartsWithEveryOptionalFilterAtAll)
{
    EXPECT_EQ(window->edtDataInicial->date(), r212test::kFixtureDay);
    EXPECT_EQ(window->edtDataFinal->date(), r212test::kFixtureDay);
    EXPECT_EQ(window->edtOrdemProducao->value(), 0);
    EXPECT_EQ(window->edtOrdemVenda->value(), 0);
    EXPECT_EQ(window->edtProduto->text(), QStringLiteral("0"));
    EXPECT_EQ((QStringList{window->txtOrdemProducao->text(), window->txtOrdemVenda->text(), window->txtProduto->text()}),
              (QStringList{"<Todas>", "<Todas>", "<Todos>"}));
    EXPECT_TRUE(window->rdbSorteadas->isChecked());
    EXPECT_FALSE(window->rdbSorteadasSemColeta->isChecked());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("R212 - Controle de Amostras Produção"));
}

TEST_F(WindowTest, TabRunsThroughTheFiltersAndSkipsEveryButton)
{
    window->cmbLinha->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The radio group is one stop, at its checked button; then round to the line box.
    EXPECT_EQ(visited, (QStringList{"cmbLinha", "edtDataInicial", "edtDataFinal", "edtOrdemProducao", "edtOrdemVenda",
                                    "edtProduto", "rdbSorteadas", "cmbLinha"}));
    QTest::mouseClick(window->rdbSorteadasSemColeta, Qt::LeftButton);
    window->edtProduto->setFocus();
    QTest::keyClick(window->edtProduto, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->rdbSorteadasSemColeta);
    EXPECT_TRUE(script.shown().empty());   // fields at "all" ask nothing
}

TEST_F(WindowTest, EnterLeavesTheFieldAsTabDoes)
{
    window->edtDataFinal->setFocus();
    QTest::keyClick(window->edtDataFinal, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->edtOrdemProducao);
    chooseLine(901);
    typeInto(window->edtOrdemProducao, QStringLiteral("90100"));
    QTest::keyClick(window->edtOrdemProducao, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->edtOrdemVenda);
    EXPECT_EQ(window->txtOrdemProducao->text(), QStringLiteral("OP Teste"));
}

TEST_F(WindowTest, TheDatesAreTypedDayMonthYearAndTabLeavesThem)
{
    window->cmbLinha->setFocus();
    QTest::keyClick(window->cmbLinha, Qt::Key_Tab);
    QTest::keyClicks(window->edtDataInicial, QStringLiteral("01022001"));
    QTest::keyClick(window->edtDataInicial, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->edtDataFinal);
    QTest::keyClicks(window->edtDataFinal, QStringLiteral("28022001"));
    QTest::keyClick(window->edtDataFinal, Qt::Key_Tab);

    EXPECT_EQ(QApplication::focusWidget(), window->edtOrdemProducao);
    EXPECT_EQ(window->edtDataInicial->date(), QDate(2001, 2, 1));
    EXPECT_EQ(window->edtDataFinal->date(), QDate(2001, 2, 28));
    EXPECT_EQ(window->edtDataInicial->text(), QStringLiteral("01/02/2001"));
    QTest::keyClick(window->edtOrdemProducao, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window->edtDataFinal);

    // A click on the month, then digits: they replace the month, as in a masked field.
    forms::TDateEdit* text = window->edtDataFinal;
    // Between the month's two digits (the edit draws its text 2 pixels in from its contents).
    const QPoint month(text->contentsRect().left() + text->textMargins().left() + 2
                           + text->fontMetrics().horizontalAdvance(QStringLiteral("28/0")),
                       text->height() / 2);
    QTest::mouseClick(text, Qt::LeftButton, {}, month);
    QTest::qWait(1);
    QTest::keyClicks(window->edtDataFinal, QStringLiteral("03"));
    EXPECT_EQ(window->edtDataFinal->date(), QDate(2001, 3, 28));
}

TEST_F(WindowTest, TheLineBoxShowsItsFocusMarkWhenTheWindowOpens)
{
    ASSERT_TRUE(window->cmbLinha->hasFocus());
    const QImage focused = window->cmbLinha->grab().toImage();
    // The same box, the focus taken by a click elsewhere.
    QTest::mouseClick(window->edtProduto, Qt::LeftButton);
    ASSERT_FALSE(window->cmbLinha->hasFocus());
    const QImage unfocused = window->cmbLinha->grab().toImage();
    EXPECT_NE(focused, unfocused);
}
