#include "C_PesquisaGlobal5.h"
#include "EnterKeyAction.h"
#include "platform/ui/QueryTableModel.h"
#include "SearchGrid.h"
#include "platform/db/SqlQuoting.h"
#include "StatementSections.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    buildToolBar();
    buildSearchBar();
    buildGrid();
    buildMenus();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    resize(540, 438);
    // Shown where it was designed, not centred over the caller.
    move(180, 110);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    // The model reads the query, which goes before the form's children do; the grid goes
    // first (unsetting its model would only make Qt warn about a null model).
    delete DBGrid1;
    DBGrid1 = nullptr;
    delete DataSource1;
}

void TF_PesquisaGlobal5::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { background: white; border: none; spacing: 2px; padding: 2px; }"
        "QToolButton { color: navy; font-weight: bold; padding: 3px 8px; }"
        "QToolButton:disabled { color: gray; }"));
    B_OK = toolButton(ToolBar1, "B_OK", QStringLiteral("&OK"));
    B_Cancela = toolButton(ToolBar1, "B_Cancela", QStringLiteral("&Cancela"));
    B_Localiza = toolButton(ToolBar1, "B_Localiza", QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    ToolBar1->addWidget(B_OK);
    ToolBar1->addWidget(B_Cancela);
    B_LocalizaDivider_ = ToolBar1->addSeparator();
    B_LocalizaItem_ = ToolBar1->addWidget(B_Localiza);

    connect(B_OK, &QToolButton::clicked, this, ui::guard([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guard([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, ui::guard([this] { B_LocalizaClick(); }));
}

void TF_PesquisaGlobal5::buildSearchBar()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(130);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(12);

    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(search::wordSearchOperators());

    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));

    RadioMaiuscula = radio(Panel1, "RadioMaiuscula", QStringLiteral("&Maiúsculas"));
    RadioMinuscula = radio(Panel1, "RadioMinuscula", QStringLiteral("Mi&núsculas"));
    RadioIdentico = radio(Panel1, "RadioIdentico", QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);

    auto* cases = new QVBoxLayout;
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);

    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(ComboBox1);
    bar->addWidget(ComboBox2);
    bar->addWidget(Word_Search, 1);
    bar->addLayout(cases);

    connect(Word_Search, &QLineEdit::textChanged, this, ui::guard([this] { Word_SearchChange(); }));
    // Enter in the search box belongs to the box's own menu entry, not to the dialog's "OK".
    search::bindEnterKey(Word_Search, [this] { Localizar1Click(); });
}

void TF_PesquisaGlobal5::buildGrid()
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DataSource1 = new ui::QueryTableModel(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid1->setModel(DataSource1);
    search::configureSearchGrid(DBGrid1);

    // The query stands on the grid's current row, as the value returned is read from it.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            ui::guard([this](const QModelIndex& current, const QModelIndex&) {
                if (!current.isValid())
                    return;
                Query.moveTo(current.row());
                DataSource1->setIndicatorRow(current.row());
            }));
    connect(DBGrid1, &QTableView::doubleClicked, this, ui::guard([this] { DBGrid1DblClick(); }));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            ui::guard([this](int column) { DBGrid1TitleClick(column); }));
}

void TF_PesquisaGlobal5::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    // The menu's keys work anywhere in the dialog.
    for (QAction* action : {Pesquisar1, OK1, Cancela1}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(Pesquisar1, &QAction::triggered, this, ui::guard([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, ui::guard([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guard([this] { Cancela1Click(); }));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    // Shown in the menu; the key itself reaches the entry through bindEnterKey.
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    Localizar1->setShortcutContext(Qt::WidgetShortcut);
    connect(Localizar1, &QAction::triggered, this, ui::guard([this] { Localizar1Click(); }));

    const auto popupAt = [](QMenu* menu, QWidget* widget) {
        return [menu, widget](const QPoint& pos) { menu->popup(widget->mapToGlobal(pos)); };
    };
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, this));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, DBGrid1->viewport()));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu2, Word_Search));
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
    if (!order.isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + db::sqlQuotedIdentifier(order));

    // The query is open only while the call runs, whatever way the call ends.
    struct CloseQuery {
        TF_PesquisaGlobal5* form;
        ~CloseQuery()
        {
            form->DataSource1->change([this] { form->Query.close(); });
        }
    } closeQuery{this};

    reopen(lines);

    const bool words = Style == pgWordSearch;
    B_LocalizaDivider_->setVisible(words);
    B_LocalizaItem_->setVisible(words);
    Panel1->setVisible(words);
    Pesquisar1->setEnabled(words);
    if (words) {
        fillFieldList(DefaultField);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    tag_ = words ? 1 : 0;

    if (showModal() != ui::ModalResult::Ok)
        return {};
    return chosenValue(ResultField);
}

void TF_PesquisaGlobal5::fillFieldList(int defaultField)
{
    ComboBox1->clear();
    for (const db::FieldDef& field : Query.fieldDefs())
        ComboBox1->addItem(field.name);
    // The preselected entry counts the statement's columns as returned, ROWID included; the
    // selection follows its entry when ROWID goes.
    ComboBox1->setCurrentIndex(defaultField - 1);
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
            ComboBox1->removeItem(i);
}

QVariant TF_PesquisaGlobal5::chosenValue(int resultField) const
{
    // A closed result set (a failed search) or an empty one has no row to give.
    if (!Query.isOpen() || Query.isEmpty())
        return {};
    return Query.field(resultField - 1).asVariant();
}

void TF_PesquisaGlobal5::reopen(const QStringList& lines)
{
    DataSource1->change([&] {
        search::setStatementLines(Query, lines);
        Query.open();
    });
    QueryAfterOpen();
    search::settleGrid(DBGrid1);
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
        selectSearchText_ = true;
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    ui::guarded([this] { FormShow(); });
}

bool TF_PesquisaGlobal5::event(QEvent* event)
{
    const bool handled = ui::Form::event(event);
    if (event->type() == QEvent::WindowActivate && selectSearchText_) {
        // Showing the window drops the edit's selection once the window is activated; select
        // again after that, so typing replaces the previous search.
        selectSearchText_ = false;
        QMetaObject::invokeMethod(Word_Search, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return handled;
}

void TF_PesquisaGlobal5::B_OKClick() { setModalResult(ui::ModalResult::Ok); }

void TF_PesquisaGlobal5::B_CancelaClick() { setModalResult(ui::ModalResult::Cancel); }

void TF_PesquisaGlobal5::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaGlobal5::OK1Click() { B_OKClick(); }

void TF_PesquisaGlobal5::Cancela1Click() { B_CancelaClick(); }

void TF_PesquisaGlobal5::Pesquisar1Click() { B_LocalizaClick(); }

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal5::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

search::CaseMode TF_PesquisaGlobal5::caseMode() const
{
    if (RadioMaiuscula->isChecked())
        return search::CaseMode::Upper;
    if (RadioMinuscula->isChecked())
        return search::CaseMode::Lower;
    return search::CaseMode::Identical;
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        ui::WaitCursor hourglass;
        QStringList lines = Query.lines();
        search::setWhereLine(lines, search::searchWhereLine(ComboBox1->currentText(), ComboBox2->currentText(),
                                                            Word_Search->text(), caseMode()));
        reopen(lines);
    }
    singleMatchCheck();
}

void TF_PesquisaGlobal5::singleMatchCheck()
{
    if (Query.isEmpty())
        return;
    Query.first();
    int rows = 0;
    while (!Query.eof()) {
        if (++rows == 2) {
            // Never walks further than the second row, however many match.
            Query.first();
            throw ui::Abort();
        }
        Query.next();
    }
    Query.first();
    B_OKClick();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    if (!Query.isOpen() || column < 0 || column >= Query.fieldCount())
        return;
    const QString field = Query.fieldDefs()[column].name;
    ui::WaitCursor hourglass;
    QStringList lines = Query.lines();
    search::setOrderByLine(lines, QStringLiteral("ORDER BY ") + db::sqlQuotedIdentifier(field));
    reopen(lines);
}
