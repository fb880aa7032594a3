// The searches of the R212 window: F3 in a field or a click on its button opens the word search
// over the window's own statement, and the chosen row comes back into the field.
#include "WindowTestSupport.h"
#include "forms/NumEdit.h"
#include "search/C_PesquisaGlobal5.h"
#include <QComboBox>
#include "forms/DateEdit.h"
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace r212window;

namespace {

enum class Field { Order, Sale, Product };

QStringList firstColumn(const TF_PesquisaGlobal5& dialog)
{
    QStringList values;
    QAbstractItemModel* model = dialog.DBGrid1->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->data(model->index(row, 0)).toString();
    return values;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

struct F3Case {
    const char* name;
    Field field;
    Qt::KeyboardModifiers modifiers;
    QString order;   // production order typed first; empty: all
    int daysAfterStart;   // the end date, in days after the fixture's day
    Field focusWhileOpen;
    std::function<void(const TF_PesquisaGlobal5&)> check;   // the dialog as it opens
};

void PrintTo(const F3Case& c, std::ostream* os) { *os << c.name; }

void searchesOrders(const TF_PesquisaGlobal5& d)
{
    EXPECT_TRUE(d.Query.text().contains(QStringLiteral("from zepra_pcp.tabela_pcp t")));
    // The line's orders within the range, newest first.
    const QStringList codes = firstColumn(d);
    ASSERT_EQ(codes.size(), 3);
    EXPECT_EQ(codes.front(), QStringLiteral("90102"));
    EXPECT_EQ(sorted(codes), (QStringList{"90100", "90101", "90102"}));
    EXPECT_EQ(d.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Data Programação"));
}

void searchesSalesOfTheLine(const TF_PesquisaGlobal5& d)
{
    EXPECT_TRUE(d.Query.text().contains(QStringLiteral("zepra_ven.ordem_venda ov")));
    EXPECT_EQ(firstColumn(d), (QStringList{"90004", "90001"}));   // by description
}

void searchesSalesOfTheSecondOrder(const TF_PesquisaGlobal5& d) { EXPECT_EQ(firstColumn(d), QStringList{"90004"}); }

void searchesPreWeighedProducts(const TF_PesquisaGlobal5& d)
{
    EXPECT_TRUE(d.Query.text().contains(QStringLiteral("/*PRG #8386*/")));
    EXPECT_EQ(d.Query.lines().last(), QStringLiteral("ORDER BY \"Descrição\""));
    const QStringList codes = firstColumn(d);
    EXPECT_TRUE(codes.contains(QStringLiteral("990001")));
    EXPECT_TRUE(codes.contains(QStringLiteral("990002")));
    EXPECT_FALSE(codes.contains(kNotPreWeighed));
}

const F3Case f3Cases[] = {
    {"Order", Field::Order, Qt::NoModifier, {}, 10, Field::Order, searchesOrders},
    {"OrderShift", Field::Order, Qt::ShiftModifier, {}, 10, Field::Order, searchesOrders},
    {"SaleCtrl", Field::Sale, Qt::ControlModifier, {}, 0, Field::Product, searchesSalesOfTheLine},
    {"SaleAltWithAnOrder", Field::Sale, Qt::AltModifier, "90101", 0, Field::Product, searchesSalesOfTheSecondOrder},
    {"Product", Field::Product, Qt::NoModifier, {}, 0, Field::Product, searchesPreWeighedProducts},
    {"ProductCtrlShiftAlt", Field::Product, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, {}, 0,
     Field::Product, searchesPreWeighedProducts},
};

class F3Test : public WindowTest, public ::testing::WithParamInterface<F3Case> {
protected:
    QWidget* edit(Field f) const
    {
        QWidget* edits[] = {window->edtOrdemProducao, window->edtOrdemVenda, window->edtProduto};
        return edits[static_cast<int>(f)];
    }
};

TEST_P(F3Test, OpensTheFieldsSearchAndACancelChangesNothing)
{
    const F3Case& c = GetParam();
    chooseLine(901);
    window->edtDataFinal->setDate(r212test::kFixtureDay.addDays(c.daysAfterStart));
    if (!c.order.isEmpty())
        enter(window->edtOrdemProducao, c.order);
    QWidget* field = edit(c.field);
    field->setFocus();
    const QString textBefore = qobject_cast<QLineEdit*>(field)->text();
    const QStringList captionsBefore{window->txtOrdemProducao->text(), window->txtOrdemVenda->text(),
                                     window->txtProduto->text()};
    QWidget* focusWhileOpen = nullptr;

    OnModal<TF_PesquisaGlobal5> dialog([&](TF_PesquisaGlobal5& d) {
        focusWhileOpen = window->focusWidget();
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Descrição"));
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_TRUE(d.Word_Search->isVisible());
        c.check(d);
        QTest::mouseClick(d.B_Cancela, Qt::LeftButton);
    });
    QTest::keyClick(field, Qt::Key_F3, c.modifiers);

    ASSERT_TRUE(dialog.ran());
    EXPECT_EQ(focusWhileOpen, edit(c.focusWhileOpen));
    EXPECT_EQ(qobject_cast<QLineEdit*>(field)->text(), textBefore);
    EXPECT_EQ((QStringList{window->txtOrdemProducao->text(), window->txtOrdemVenda->text(), window->txtProduto->text()}),
              captionsBefore);
    EXPECT_TRUE(script.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Fields, F3Test, ::testing::ValuesIn(f3Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, OtherKeysOpenNoSearch)
{
    int opened = 0;
    OnModal<TF_PesquisaGlobal5> dialog([&](TF_PesquisaGlobal5& d) {
        ++opened;
        d.B_CancelaClick();
    });
    for (QWidget* field : {static_cast<QWidget*>(window->edtOrdemProducao), static_cast<QWidget*>(window->edtProduto)}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F2);
        QTest::keyClick(field, Qt::Key_F4);
    }
    QTest::qWait(30);
    EXPECT_EQ(opened, 0);
}

TEST_F(WindowTest, AChosenRowIsTakenOverAndChecked)
{
    struct Case {
        const char* name;
        QToolButton* button;
        QString searchFor;   // a text that only one row's description holds
        QWidget* field;
        QString text;        // of the field afterwards
        QLabel* caption;
        QString description;
        QWidget* focusAfter;
    };
    const Case cases[] = {
        {"order", window->btnOrdemProducao, QStringLiteral("Segunda"), window->edtOrdemProducao,
         QStringLiteral("90101"), window->txtOrdemProducao, QStringLiteral("OP Segunda"), window->edtOrdemProducao},
        {"sale", window->btnOrdemVenda, QStringLiteral("Segunda OP"), window->edtOrdemVenda, QStringLiteral("90004"),
         window->txtOrdemVenda, QStringLiteral("Pedido Segunda OP"), window->edtProduto},
        {"product", window->btnProduto, QStringLiteral("Maminha Teste"), window->edtProduto, QStringLiteral("990002"),
         window->txtProduto, QStringLiteral("Maminha Teste"), window->edtProduto},
    };
    chooseLine(901);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->edtDataFinal->setFocus();
        OnModal<TF_PesquisaGlobal5> dialog([&](TF_PesquisaGlobal5& d) {
            d.Word_Search->setText(c.searchFor);
            QTest::keyClick(d.Word_Search, Qt::Key_Return);   // one row found confirms it
        });

        QTest::mouseClick(c.button, Qt::LeftButton);

        ASSERT_TRUE(dialog.ran());
        const auto* number = qobject_cast<forms::TNumEdit*>(c.field);
        EXPECT_EQ(number ? QString::number(number->value()) : qobject_cast<QLineEdit*>(c.field)->text(), c.text);
        EXPECT_EQ(c.caption->text(), c.description);
        EXPECT_EQ(window->focusWidget(), c.focusAfter);
    }
    EXPECT_TRUE(script.shown().empty());
}

} // namespace
