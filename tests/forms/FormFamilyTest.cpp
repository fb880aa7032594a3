// The module's ordinary windows: Esc closes them from any control, Enter moves on as Tab does
// (a plain grid moves to its next column, a multi-line box keeps its Enter), the tool bar holds
// its buttons in order, and a consultation grid re-sorts by the clicked title.
#include "forms/C_Consult_Form5.h"
#include "forms/StatementMarkers.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/QueryTableModel.h"
#include <QApplication>
#include <QLineEdit>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A single form with two edits, a multi-line box and a plain three-column grid, shown and active.
struct SingleForm {
    // Qt's default tab order follows the order in which children are created, here first, second,
    // memo, grid (member order). The Enter tests depend on that order, not on the layout order.
    SingleForm()
    {
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, memo, grid})
            form.layout()->addWidget(w);
        // Three columns let the grid test move from column 1 to 2 and then wrap from 2 back to 0.
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // form is declared before the child pointers, so it exists when their initialisers pass it as
    // parent. It owns the four controls and deletes them.
    TF_Single_Form5 form;
    QLineEdit* first = new QLineEdit(&form);
    QLineEdit* second = new QLineEdit(&form);
    QPlainTextEdit* memo = new QPlainTextEdit(&form);
    QTableView* grid = new QTableView(&form);
    QStandardItemModel model;
};

TEST(SingleForm, EnterMovesOnButAGridTakesItsNextColumnAndAMemoItsLineBreak)
{
    SingleForm f;
    // returnPressed on the first edit is counted to prove the form took Enter before the edit
    // could act on it.
    int returnsSeen = 0;
    QObject::connect(f.first, &QLineEdit::returnPressed, [&] { ++returnsSeen; });
    f.first->setText(QStringLiteral("12"));
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_TRUE(f.second->hasFocus());
    EXPECT_EQ(returnsSeen, 0);   // the form consumed the key: the edit never saw it
    EXPECT_EQ(f.first->text(), QStringLiteral("12"));
    QTest::keyClick(f.second, Qt::Key_Return);
    EXPECT_TRUE(f.memo->hasFocus());   // and on again, in tab order

    // The caret goes to the end so that the memo's own Enter appends the line break after "a" and
    // does not split the text.
    f.memo->setFocus();
    f.memo->setPlainText(QStringLiteral("a"));
    f.memo->moveCursor(QTextCursor::End);
    QTest::keyClick(f.memo, Qt::Key_Return);
    EXPECT_TRUE(f.memo->hasFocus());
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("a\n"));

    // The walk starts at row 0, column 1. One Enter reaches column 2, the last one, and the next
    // wraps to column 0 while the grid keeps the focus.
    f.grid->setFocus();
    f.grid->setCurrentIndex(f.model.index(0, 1));
    QTest::keyClick(f.grid, Qt::Key_Return);
    EXPECT_EQ(f.grid->currentIndex().column(), 2);
    QTest::keyClick(f.grid, Qt::Key_Return);
    EXPECT_EQ(f.grid->currentIndex().column(), 0);   // from the last column back to the first
    EXPECT_TRUE(f.grid->hasFocus());
}

TEST(SingleForm, EscClosesTheFormFromAnyControl)
{
    // A fresh form is built for each control because Esc hides the form. The control being tested
    // is picked by index from the same four controls.
    for (int control = 0; control < 4; ++control) {
        SCOPED_TRACE(control);
        SingleForm f;
        QWidget* target = std::vector<QWidget*>{f.first, f.second, f.memo, f.grid}[control];
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(f.form.isVisible());
        EXPECT_EQ(f.form.modalResult(), ui::ModalResult::Cancel);
    }
}

TEST(ConsultForm, ToolBarHoldsItsButtonsLeftToRightWithTheChartHidden)
{
    TF_Consult_Form5 form;
    QStringList shown;
    // Only visible actions that have a widget are collected, in tool bar order, so a hidden button
    // (the chart) drops out of the expected list.
    for (QAction* a : form.ToolBar1->actions())
        if (a->isVisible())
            if (QWidget* w = form.ToolBar1->widgetForAction(a))
                shown << w->objectName();
    EXPECT_EQ(shown, (QStringList{"B_Sair", "ToolButton1", "B_Localiza", "b_detalhe", "b_imprime", "Panel_Separator_1"}));
    EXPECT_EQ(form.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    EXPECT_EQ(form.B_Localiza->text(), QStringLiteral("&Localizar"));
    EXPECT_FALSE(form.B_Sair->icon().isNull());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("F_Consult_Form5"));
}

// The strip stacks a 5-pixel top panel over the 30-pixel tool bar (y 5 to 34). The 3-pixel bevel
// starts at y 34 and so covers the tool bar's last row, and the outer panel's height of 37 is 34 +
// 3.
TEST(GlobalForm, TheToolBarStripHasItsDesignedGeometry)
{
    TF_Global_Form5 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Panel_ToolBar->geometry(), QRect(0, 0, 398, 37));
    EXPECT_EQ(form.Panel_TopToolBar->geometry(), QRect(0, 0, 398, 5));
    EXPECT_EQ(form.ToolBar1->geometry(), QRect(0, 5, 398, 30));
    EXPECT_EQ(form.Bevel_Panel->geometry(), QRect(0, 34, 398, 3));   // over the tool bar's last row
    form.resize(500, 210);   // a sizeable descendant: the strip follows the width
    // Events are processed so that the resize reaches the children before their widths are read.
    QApplication::processEvents();
    EXPECT_EQ(form.ToolBar1->width(), form.width());
    EXPECT_EQ(form.Bevel_Panel->geometry(), QRect(0, 34, form.width(), 3));
}

TEST(ConsultForm, ItsPrintDialogIsTheModulesPrinterDialog)
{
    TF_Consult_Form5 form;
    // The script answers the dialogs in the order they open: first Print with pages 2 to 3, then
    // Cancel. Any complaint from the script becomes a test failure through the callback.
    ui::DialogScript script([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    script.answer(ui::Answer::print(2, 3)).answer(ui::Answer::cancel());
    QPrinter printer;
    // Execute returns true on Print and writes the chosen page range into printer. On Cancel it
    // returns false.
    EXPECT_TRUE(form.PrintDialog1.Execute(printer));
    EXPECT_EQ(printer.fromPage(), 2);
    EXPECT_EQ(printer.toPage(), 3);
    EXPECT_FALSE(form.PrintDialog1.Execute(printer));
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].kind, ui::DialogKind::Printer);
}

TEST(ConsultForm, LocalizarTakesTheFocusFromTheActiveControlWhichRunsItsExit)
{
    TF_Consult_Form5 form;
    auto* edit = new QLineEdit(&form);
    form.layout()->addWidget(edit);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    QStringList exited;
    // The lambda reads the object name when the signal fires, so the name set on the next line is
    // the one recorded.
    QObject::connect(&form, &ui::Form::controlExited, [&](QWidget* w) { exited << w->objectName(); });
    edit->setObjectName(QStringLiteral("edtCodigo"));
    // Clicking Localizar must pull the focus off the edit and report exactly one exit, for that
    // edit.
    form.B_Localiza->click();
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(exited, QStringList{QStringLiteral("edtCodigo")});
}

// sortByField rewrites only what follows the order-by marker. Without markers it appends the where
// marker, the order-by marker and the clause. With a marker present, the marker line and
// everything after it are replaced. Where two lines hold the same comment text, the later one is
// treated as the marker and is rewritten, while the earlier one stays. A double quote in the field
// name is doubled inside the quoted name.
TEST(StatementMarkers, ATitleClickReplacesTheSortSectionOnly)
{
    const QString where = forms::whereMarker();
    const QString orderBy = forms::orderByMarker();
    struct Case {
        const char* name;
        QStringList lines;
        QString field;
        QStringList expected;
    } cases[] = {
        {"first click without markers", {"select a, b", "  from t"}, "B",
         {"select a, b", "  from t", where, orderBy, "ORDER BY \"B\""}},
        {"second click on another column", {"select a, b", "  from t", where, orderBy, "ORDER BY \"B\""}, "A",
         {"select a, b", "  from t", where, orderBy, "ORDER BY \"A\""}},
        {"the designer's order after the marker goes", {"select a from t", where, "where a > 1", orderBy, "order by a desc", "  , 2"},
         "A", {"select a from t", where, "where a > 1", orderBy, "ORDER BY \"A\""}},
        {"the last line holding the marker counts", {"select a /* Clausula ORDER BY */ from t", "x /* Clausula ORDER BY */ y", "order by 1"},
         "A", {"select a /* Clausula ORDER BY */ from t", orderBy, "ORDER BY \"A\""}},
        {"quotes in the name are doubled", {"select 1 \"a\"\"b\" from dual"}, "a\"b",
         {"select 1 \"a\"\"b\" from dual", where, orderBy, "ORDER BY \"a\"\"b\""}},
    };
    for (const Case& c : cases) {
        QStringList lines = c.lines;
        forms::sortByField(lines, c.field);
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

// A consultation window over a real query: the title clicks re-sort it in the database.
class ConsultGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The database's server is the temporary directory, so each test starts with an empty
        // database of its own.
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=x"),
                            QStringLiteral("PASSWORD=x")});
        run("create table produto (codigo number, descricao varchar2(20))");
        // Inserted in neither order, so each sort shows an order of its own.
        run("insert into produto values (3, 'Picanha')");
        run("insert into produto values (1, 'Maminha')");
        run("insert into produto values (2, 'Alcatra')");
        query.setText(QStringLiteral("select codigo, descricao from produto"));
        model.change([&] { query.open(); });
        grid->setModel(&model);
    }

    // run executes one statement on a Query of its own, which is discarded afterwards.
    static void run(const char* sql)
    {
        db::Query q;
        q.setText(QString::fromUtf8(sql));
        q.execute();
    }

    // column reads the display text of column c from the model, row by row, in the order the grid
    // shows.
    QStringList column(int c) const
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.data(model.index(row, c)).toString();
        return out;
    }

    // Member order matters: dir comes before database, query before the model that holds it by
    // reference, and form before the grid parented to it.
    QTemporaryDir dir;
    db::Database database{QStringLiteral("Data_Base")};
    db::Query query;
    ui::QueryTableModel model{query};
    TF_Consult_Form5 form;
    QTableView* grid = new QTableView(&form);
};

TEST_F(ConsultGrid, TitleClicksReSortTheRowsUnderTheHourglassAndRestoreTheCursor)
{
    // The cursor as the query reopens (the grid's rows are about to change).
    QList<int> shapes;
    // Each reset of the model records the override cursor's shape at that moment, or -1 if no
    // override cursor is set.
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] {
        const QCursor* cursor = QApplication::overrideCursor();
        shapes << (cursor ? int(cursor->shape()) : -1);
    });
    EXPECT_EQ(column(0), (QStringList{"3", "1", "2"}));
    // Column 1 is DESCRICAO, so the rows come back in alphabetical order of the names.
    form.CliqueTitulo(grid, 1);
    EXPECT_EQ(column(1), (QStringList{"Alcatra", "Maminha", "Picanha"}));
    // The clause quotes the name of the result column, here upper case.
    EXPECT_EQ(query.lines().last(), QStringLiteral("ORDER BY \"DESCRICAO\""));
    form.CliqueTitulo(grid, 0);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    // Sorting by code pairs 1, 2, 3 with the names in the order they were inserted under those
    // codes, which shows that whole rows moved.
    EXPECT_EQ(column(1), (QStringList{"Maminha", "Alcatra", "Picanha"}));
    // The second click replaces the clause but does not add a second where marker.
    EXPECT_EQ(query.lines().count(forms::whereMarker()), 1);
    // Each of the two clicks reopens the query once, and each reopen happens under the wait
    // cursor.
    EXPECT_EQ(shapes, (QList<int>{Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ConsultGrid, AColumnThatIsNoFieldOfTheResultFailsLeavingTheQueryClosed)
{
    // The second column is titled "Outro" and mapped to the lower-case field name "codigo", which
    // the result does not have.
    model.setColumns({{QStringLiteral("Código"), QStringLiteral("CODIGO")}, {QStringLiteral("Outro"), QStringLiteral("codigo")}});
    // A quoted name must match the result's column exactly: "codigo" is not CODIGO.
    EXPECT_THROW(form.CliqueTitulo(grid, 1), db::DbError);
    // The failed reopen leaves the query closed and the model empty, yet the new clause stays in
    // the text and the cursor is restored even though the call threw.
    EXPECT_FALSE(query.isOpen());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(query.lines().last(), QStringLiteral("ORDER BY \"codigo\""));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
