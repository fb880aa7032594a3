/*
 * Lets the user pick one row of a caller's statement, which Open wraps as SELECT * FROM
 * (statement) and opens before showing the dialog modally. With pgWordSearch the search bar is
 * shown and preselected. Each search takes the query's current lines, sets the bar's where line in
 * them and reopens. A title click re-sorts through sortByColumn, a double click confirms like OK,
 * and the query stays open only while Open runs.
 */
#include "C_PesquisaGlobal2.h"
#include "StatementSections.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : search::WordSearchDialog({"F_PesquisaGlobal2", "DBGrid1", QStringLiteral("&Pesquisar"), QStringLiteral("&Localizar")},
                               operators(), search::WordSearchBar::Cases::Below, parent)
{
    // DBGrid1 is the base dialog's grid, kept under its designed name for the handlers below.
    DBGrid1 = grid();
    QFont bold = ComboBox2->font();
    bold.setBold(true);
    ComboBox2->setFont(bold);

    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar_.row->addWidget(B_Pesquisa);
    connect(B_Pesquisa, &QToolButton::clicked, this, ui::guard([this] { B_PesquisaClick(); }));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            ui::guard([this](int column) { DBGrid1TitleClick(column); }));
    // The search bar's menu is the search box's.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in Panel1's coordinates and popup wants screen ones, hence mapToGlobal.
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Panel1->mapToGlobal(at)); });

    layOut(Panel1);
    resize(705, 440);
}

// Built once and shared by reference; its order is what DefaultOperator counts, so 1 means
// Contendo and 4 means =.
const QStringList& TF_PesquisaGlobal2::operators()
{
    static const QStringList list{
        QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
        QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>"),
    };
    return list;
}

QString TF_PesquisaGlobal2::Predicado(const QString& operador, const QString& valor)
{
    return search::predicate(operador, valor);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    // Its destructor closes the query on every way out of Open: a cancel, a confirm, or an
    // exception from reopen or showModal.
    struct CloseQuery {
        TF_PesquisaGlobal2* form;
        ~CloseQuery() { form->closeQuery(); }
    } closeQuery{this};

    reopen(search::inlineView(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")")));
    // Kept in words_ because FormShow reads it once the dialog shows.
    words_ = Style == pgWordSearch;
    Panel1->setVisible(words_);
    Pesquisar1->setEnabled(words_);
    if (words_) {
        fillFieldList(DefaultField);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    if (showModal() != ui::ModalResult::Ok)
        return {};
    return currentValue(ResultField);
}

void TF_PesquisaGlobal2::FormShow()
{
    // The search box gets focus only when the bar is on and the box can take it; otherwise the
    // grid does.
    if (words_ && Word_Search->isVisibleTo(this) && Word_Search->isEnabled()) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        return;
    }
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    ui::WaitCursor hourglass;
    QStringList lines = Query.lines();
    search::setWhereLine(lines, bar_.whereLine(Word_Search));
    reopen(lines);
}

void TF_PesquisaGlobal2::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column) { sortByColumn(column); }
