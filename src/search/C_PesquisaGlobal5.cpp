/*
 * Lets the user pick one row of any caller's statement. Open wraps it as SELECT * FROM
 * (statement), adds an ORDER BY when OrderField is not blank, opens it, shows the dialog modally
 * and returns one column of the confirmed row. With pgWordSearch the Localizar button and search
 * bar show; each search sets the bar's where line in the query's current lines, reopens and then
 * runs singleMatchCheck. After each opening ROWID columns are hidden in the grid, and tag_ tells
 * FormShow whether to focus the search box or the grid.
 */
#include "C_PesquisaGlobal5.h"
#include "SearchGrid.h"
#include "StatementSections.h"
#include "platform/db/SqlQuoting.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/WaitCursor.h"
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : search::WordSearchDialog({"F_PesquisaGlobal5", "DBGrid1", QStringLiteral("&Localizar"), QStringLiteral("Localizar")},
                               search::wordSearchOperators(), search::WordSearchBar::Cases::Beside, parent)
{
    DBGrid1 = grid();
    B_LocalizaDivider_ = ToolBar1->addSeparator();
    B_Localiza = addToolButton("B_Localiza", QStringLiteral("&Localizar"));
    B_LocalizaItem_ = ToolBar1->actions().constLast();
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    connect(B_Localiza, &QToolButton::clicked, this, ui::guard([this] { B_LocalizaClick(); }));

    connect(Word_Search, &QLineEdit::textChanged, this, ui::guard([this] { Word_SearchChange(); }));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            ui::guard([this](int column) { DBGrid1TitleClick(column); }));

    layOut(Panel1);
    resize(540, 438);
    // Shown where it was designed, not centred over the caller.
    move(180, 110);
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor)
{
    return search::predicate(operador, valor);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    QStringList lines = search::inlineView(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"));
    const QString order = search::trimBlanks(OrderField);
    // The name is trimmed first, so a blank OrderField adds nothing, and it goes through
    // db::sqlQuotedIdentifier instead of into the text as typed.
    if (!order.isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + db::sqlQuotedIdentifier(order));

    // The query is open only while the call runs, whatever way the call ends.
    struct CloseQuery {
        TF_PesquisaGlobal5* form;
        ~CloseQuery() { form->closeQuery(); }
    } closeQuery{this};

    reopen(lines);

    const bool words = Style == pgWordSearch;
    // A widget placed in a QToolBar is shown or hidden through its QAction, which is why the
    // actions saved in the constructor are toggled here.
    B_LocalizaDivider_->setVisible(words);
    B_LocalizaItem_->setVisible(words);
    Panel1->setVisible(words);
    Pesquisar1->setEnabled(words);
    if (words) {
        fillFieldListWithoutRowId(DefaultField);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    tag_ = words ? 1 : 0;

    if (showModal() != ui::ModalResult::Ok)
        return {};
    return currentValue(ResultField);
}

void TF_PesquisaGlobal5::fillFieldListWithoutRowId(int defaultField)
{
    // The preselected entry counts the statement's columns as returned, ROWID included; the
    // selection follows its entry when ROWID goes.
    fillFieldList(defaultField);
    // Walks backwards so removing an entry does not shift those still to visit; the upper-cased
    // match also drops rowid or RowId.
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
            ComboBox1->removeItem(i);
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    search::hideRowIdColumns(DBGrid1);
}

void TF_PesquisaGlobal5::FormShow()
{
    if (tag_ == 1) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
        // The text left from the previous call is selected, so typing replaces it.
        selectSearchTextWhenActive();
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void TF_PesquisaGlobal5::DBGrid1DblClick() { B_OKClick(); }

// Localizar is enabled only while the box holds text.
void TF_PesquisaGlobal5::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        // The inner block ends the wait cursor before singleMatchCheck runs.
        ui::WaitCursor hourglass;
        QStringList lines = Query.lines();
        search::setWhereLine(lines, bar_.whereLine(Word_Search));
        reopen(lines);
    }
    singleMatchCheck();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column) { sortByColumn(column); }
