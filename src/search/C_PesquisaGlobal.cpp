#include "C_PesquisaGlobal.h"
#include "ClassicSort.h"
#include "StatementSections.h"
#include "SearchCondition.h"
#include "SearchGrid.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DialogTypes.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/WaitCursor.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <stdexcept>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

QRadioButton* patternMode(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : search::SearchDialog({"F_PesquisaGlobal", "DBGrid1", QStringLiteral("&Pesquisar"), QStringLiteral("&Localizar")},
                           parent)
{
    DBGrid1 = grid();
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = patternMode(Panel1, "RadioButton1", QStringLiteral("Conteúdo"),
                               QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2 = patternMode(Panel1, "RadioButton2", QStringLiteral("Iniciado por"),
                               QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = patternMode(Panel1, "RadioButton3", QStringLiteral("Finalizado por"),
                               QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    Word_Search->setParent(Panel1);
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    connect(B_Pesquisa, &QToolButton::clicked, this, ui::guard([this] { B_PesquisaClick(); }));

    auto* modes = new QHBoxLayout;
    modes->addWidget(Label1);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
        modes->addWidget(b);
    modes->addStretch(1);
    auto* box = new QHBoxLayout;
    box->addWidget(Word_Search, 1);
    box->addWidget(B_Pesquisa);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    panel->setSpacing(2);
    panel->addLayout(modes);
    panel->addLayout(box);
    // The panel's menu is the search box's.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Panel1->mapToGlobal(at)); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            ui::guard([this](int column) { DBGrid1TitleClick(column); }));

    layOut(Panel1);
    resize(426, 336);
}

QString TF_PesquisaGlobal::pattern() const
{
    const QString text = search::trimBlanks(Word_Search->text()).toUpper();
    const QString percent = QStringLiteral("%");
    if (RadioButton2->isChecked())
        return text + percent;
    if (RadioButton3->isChecked())
        return percent + text;
    return percent + text + percent;
}

void TF_PesquisaGlobal::setWordSearchParam() { Query.setString(QStringLiteral("WordSearch"), pattern()); }

void TF_PesquisaGlobal::reopenQuery()
{
    DataSource1->change([this] {
        Query.close();
        Query.open();
    });
    search::settleGrid(DBGrid1);
}

QVariant TF_PesquisaGlobal::Open()
{
    struct CloseQuery {
        TF_PesquisaGlobal* form;
        ~CloseQuery() { form->closeQuery(); }
    } closeQuery{this};
    if (showModal() != ui::ModalResult::Ok)
        return {};
    if (!Query.isOpen() || Query.isEmpty())
        return {};
    QVariantList row;
    for (int i = 0; i < Query.fieldCount(); ++i)
        row << Query.field(i).asVariant();
    const QVariant value = currentValue(ResultField);
    Results = row;
    return value;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > Results.size())
        throw std::out_of_range(QStringLiteral("GetResults: coluna %1 fora de 1 a %2")
                                    .arg(index)
                                    .arg(Results.size())
                                    .toStdString());
    return Results[index - 1];
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        setWordSearchParam();
    }
    reopenQuery();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    setWordSearchParam();
    reopenQuery();
}

void TF_PesquisaGlobal::Pesquisar2Click() { Localizar1Click(); }

void TF_PesquisaGlobal::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    ui::WaitCursor hourglass;
    const QString field = DataSource1->fieldName(column);
    if (field.isEmpty())
        return;
    const QStringList previous = Query.lines();
    const std::vector<db::Param> params = Query.params();
    const auto restoreParams = [&] {
        for (const db::Param& p : params)
            if (p.bound)
                for (const db::Param& now : Query.params())
                    if (now.name.compare(p.name, Qt::CaseInsensitive) == 0) {
                        db::Param& target = Query.paramByName(p.name);
                        target.type = p.type;
                        target.value = p.value;
                        target.bound = true;
                    }
    };
    QString text;
    for (const QString& line : previous)
        text += line + QStringLiteral("\r\n");
    Query.setText(search::classicSortedStatement(text, field));
    restoreParams();
    try {
        reopenQuery();
    } catch (...) {
        ui::messages().message(ui::MessageType::Error, QStringLiteral("Erro no filtro!"), ui::Button::Ok);
        search::setStatementLines(Query, previous);
        restoreParams();
        reopenQuery();
        throw ui::Abort();
    }
}
