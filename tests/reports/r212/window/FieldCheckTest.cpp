// The checks that run as the user leaves a number field of the R212 window.
#include "WindowTestSupport.h"
#include "forms/MiddleElidedLabel.h"
#include "forms/NumEdit.h"
#include "platform/db/Query.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace r212window;

namespace {

enum class Field { Order, Sale, Product };

struct CheckCase {
    const char* name;
    QString order;      // typed into the production-order field and left first; empty: left at 0
    Field field;
    QString typed;      // empty: the field erased
    QString message;    // empty: none
    QString caption;
    QString valueAfter;   // the order's value, or the product's text
    bool focusStays;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

const QString orderMissing = QStringLiteral("Ordem Produção não cadastrada no Sistema!");
const QString saleMissing = QStringLiteral("Ordem Venda não localizada no Sistema!");
const QString productMissing = QStringLiteral("Produto não cadastrado no Sistema!");
const QString all = QStringLiteral("<Todas>");

// Line 901 and the fixture's day throughout.
const CheckCase checkCases[] = {
    {"OrderOfTheLineInRange", {}, Field::Order, "90100", {}, "OP Teste", "90100", false},
    {"SecondOrderOfTheLine", {}, Field::Order, "90101", {}, "OP Segunda", "90101", false},
    {"OrderAtZero", {}, Field::Order, "0", {}, all, "0", false},
    {"OrderErased", {}, Field::Order, {}, {}, all, "0", false},
    {"OrderOfALaterDay", {}, Field::Order, "90102", orderMissing, all, "0", true},
    {"OrderOfAnotherLine", {}, Field::Order, "90103", orderMissing, all, "0", true},
    {"NegativeOrder", {}, Field::Order, "-90100", orderMissing, all, "0", true},
    {"SaleWithAnyOrder", {}, Field::Sale, "90001", {}, "Pedido Teste", "90001", false},
    {"SaleOfTheSecondOrderWithAnyOrder", {}, Field::Sale, "90004", {}, "Pedido Segunda OP", "90004", false},
    {"SaleInTheChosenOrder", "90101", Field::Sale, "90004", {}, "Pedido Segunda OP", "90004", false},
    {"SaleOutsideTheChosenOrder", "90100", Field::Sale, "90004", saleMissing, all, "0", true},
    {"SaleOfAnotherLine", {}, Field::Sale, "90002", saleMissing, all, "0", true},
    {"SaleOfALaterDay", {}, Field::Sale, "90003", saleMissing, all, "0", true},
    {"NegativeSale", {}, Field::Sale, "-90001", saleMissing, all, "0", true},
    {"SaleAtZero", "90100", Field::Sale, "0", {}, all, "0", false},
    {"Product", {}, Field::Product, "990001", {}, "Contrafilé Teste", "990001", false},
    {"ProductLookedUpTrimmed", {}, Field::Product, "  990002 ", {}, "Maminha Teste", "  990002 ", false},
    {"ProductWithoutPreWeighing", {}, Field::Product, "990003", productMissing, "<Todos>", "0", false},
    {"ProductBlank", {}, Field::Product, "   ", {}, "<Todos>", "   ", false},
    {"ProductZero", {}, Field::Product, " 0", {}, "<Todos>", " 0", false},
    {"ProductErased", {}, Field::Product, {}, {}, "<Todos>", "", false},
};

class FieldCheckTest : public WindowTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FieldCheckTest, LeavingTheFieldChecksItsNumber)
{
    const CheckCase& c = GetParam();
    chooseLine(901);
    if (!c.order.isEmpty()) {
        enter(window->edtOrdemProducao, c.order);
        ASSERT_TRUE(script.shown().empty());
    }
    QWidget* edits[] = {window->edtOrdemProducao, window->edtOrdemVenda, window->edtProduto};
    QLabel* captions[] = {window->txtOrdemProducao, window->txtOrdemVenda, window->txtProduto};
    QWidget* next[] = {window->edtOrdemVenda, window->edtProduto, window->rdbSorteadas};
    const int f = static_cast<int>(c.field);
    if (!c.message.isEmpty())
        script.answer(ui::Answer::button(ui::Button::Ok));

    enter(edits[f], c.typed);

    EXPECT_EQ(messagesShown(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    if (!c.message.isEmpty()) {
        EXPECT_EQ(script.shown().front().type, ui::MessageType::Error);
        EXPECT_EQ(script.shown().front().buttons, QStringList{QStringLiteral("OK")});
    }
    EXPECT_EQ(captions[f]->text(), c.caption);
    const QString valueAfter = c.field == Field::Product
                                   ? window->edtProduto->text()
                                   : QString::number(static_cast<forms::TNumEdit*>(edits[f])->value());
    EXPECT_EQ(valueAfter, c.valueAfter);
    EXPECT_EQ(QApplication::focusWidget(), c.focusStays ? edits[f] : next[f]);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldCheckTest, ::testing::ValuesIn(checkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ASaleIsNotCheckedAgainWhenTheOrderChangesLater)
{
    chooseLine(901);
    enter(window->edtOrdemVenda, QStringLiteral("90001"));
    ASSERT_EQ(window->txtOrdemVenda->text(), QStringLiteral("Pedido Teste"));

    // The second order holds no item of sales order 90001, yet nothing asks again.
    typeInto(window->edtOrdemProducao, QStringLiteral("90101"));
    QTest::keyClick(window->edtOrdemProducao, Qt::Key_Backtab);
    chooseLine(1);

    EXPECT_EQ(window->txtOrdemProducao->text(), QStringLiteral("OP Segunda"));
    EXPECT_EQ(window->edtOrdemVenda->value(), 90001);
    EXPECT_EQ(window->txtOrdemVenda->text(), QStringLiteral("Pedido Teste"));
    EXPECT_TRUE(script.shown().empty());
}

} // namespace

namespace {

void execute(const QString& sql)
{
    db::Query q;
    q.setText(sql);
    q.execute();
}

TEST_F(WindowTest, ADescriptionCutByItsWidthShowsWholeAsATooltip)
{
    const QString longName = QStringLiteral("Contrafilé Bovino Resfriado Embalado a Vácuo Peça Inteira para Exportação");
    execute(QStringLiteral("insert into zepra_ven.produto (sequencial_produto, codigo_produto, descricao, "
                           "utiliza_pre_pesagem) values (9009, '990009', '%1', 1)").arg(longName));
    chooseLine(901);
    enter(window->edtProduto, QStringLiteral("990009"));
    EXPECT_EQ(window->txtProduto->text(), longName);
    EXPECT_EQ(window->txtProduto->toolTip(), longName);
    enter(window->edtProduto, QStringLiteral("990001"));   // fits: no tooltip
    EXPECT_EQ(window->txtProduto->toolTip(), QString());
    execute(QStringLiteral("delete from zepra_ven.produto where sequencial_produto = 9009"));
}

// Orders of one day and line differ at their end (the shift): a description too wide for the
// label is cut in the middle, so the end stays readable; the tooltip and the text stay whole.
TEST_F(WindowTest, AProductionOrderTooWideIsCutInTheMiddleKeepingItsEnd)
{
    const QString longName = QStringLiteral("Programação 15/12/2026 - Desossa Bovinos 1 - Desossa Traseiro - Turno 2");
    execute(QStringLiteral("insert into zepra_pcp.tabela_pcp select 90109, codigo_empresa, id_linha_producao, '%1', "
                           "data_programacao from zepra_pcp.tabela_pcp where id_tabela_pcp = 90101")
                .arg(longName));
    chooseLine(901);
    enter(window->edtOrdemProducao, QStringLiteral("90109"));
    auto* label = qobject_cast<forms::MiddleElidedLabel*>(window->txtOrdemProducao);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), longName);
    EXPECT_EQ(label->toolTip(), longName);
    const QString shown = label->shownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Turno 2"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Prog"))) << shown.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    execute(QStringLiteral("delete from zepra_pcp.tabela_pcp where id_tabela_pcp = 90109"));
}

// Two shifts of a day differ only at the end of the production order's text: cut at the
// caption's width, the whole text shows as a tooltip.
TEST_F(WindowTest, AProductionOrderCutByItsWidthShowsWholeAsATooltip)
{
    const QString shift2 = QStringLiteral("Programação 03/02/2001 - Desossa Bovinos Linha Principal - Turno 2");
    execute(QStringLiteral("insert into zepra_pcp.tabela_pcp values (90109, 1, 901, '%1', "
                           "to_date('03/02/2001', 'dd/mm/yyyy'))").arg(shift2));
    chooseLine(901);
    enter(window->edtOrdemProducao, QStringLiteral("90109"));
    EXPECT_EQ(window->txtOrdemProducao->text(), shift2);
    EXPECT_GT(window->txtOrdemProducao->fontMetrics().horizontalAdvance(shift2), window->txtOrdemProducao->width());
    EXPECT_EQ(window->txtOrdemProducao->toolTip(), shift2);
    enter(window->edtOrdemProducao, QStringLiteral("90101"));   // fits: no tooltip
    EXPECT_EQ(window->txtOrdemProducao->toolTip(), QString());
    execute(QStringLiteral("delete from zepra_pcp.tabela_pcp where id_tabela_pcp = 90109"));
}

} // namespace
