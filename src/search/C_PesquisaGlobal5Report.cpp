/*
 * Lets the user pick one or several rows of a statement described in parametrosPesquisa, which the
 * caller fills before Open; Open resets it on every way out, so each call starts from defaults.
 * The statement is wrapped as SELECT T.* FROM (statement) T, and its fields are bound to a fixed
 * grid: a tick column, kDataColumns data columns and a hidden column for the active flag. When a
 * flag field name is set, the Ativos and Inativos boxes add a condition on it, and rows whose flag
 * is not 1 are drawn red. With multiple selection the first field, SEL, backs the tick column, and
 * the selection bar's buttons tick, untick or invert every row.
 */
#include "C_PesquisaGlobal5Report.h"
#include "SearchGrid.h"
#include "StatementSections.h"
#include "forms/ToolIcons.h"
#include "platform/ui/DialogTypes.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/WaitCursor.h"
#include <QCheckBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// The field name expected for the tick column in multiple selection; compared upper-cased and kept
// out of the field list.
const QString kSel = QStringLiteral("SEL");

// A small box, ticked or not, for the selection bar's buttons.
QIcon boxIcon(bool first, bool second)
{
    // Two 12-pixel boxes 14 pixels apart, each with a green tick when its flag is set: both ticked
    // for select all, none for clear, the first only for invert.
    return forms::drawnIcon([first, second](QPainter& p) {
        for (int i = 0; i < 2; ++i) {
            const QRectF box(3 + i * 14, 9, 12, 12);
            p.setPen(QPen(QColor(0, 0, 128), 1.6));
            p.setBrush(Qt::white);
            p.drawRect(box);
            if (i == 0 ? first : second) {
                p.setPen(QPen(QColor(0, 120, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPolyline(QPolygonF{box.topLeft() + QPointF(2.5, 6), box.topLeft() + QPointF(5, 9.5),
                                         box.topLeft() + QPointF(10, 2.5)});
            }
        }
    });
}

QToolButton* selectionButton(QWidget* parent, const char* name, const QString& hint, const QIcon& icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    // NoFocus keeps a click on these buttons from taking focus from the grid or the search box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : search::WordSearchDialog(
          {"F_PesquisaGlobal5Report", "cxGrid1", QStringLiteral("&Localizar"), QStringLiteral("Localizar"), true, true},
          search::wordSearchOperators(), search::WordSearchBar::Cases::Beside, parent)
{
    cxGrid1 = grid();
    ToolBar1->addSeparator();
    B_Localiza = addToolButton("B_Localiza", QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    connect(B_Localiza, &QToolButton::clicked, this, ui::guard([this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, ui::guard([this] { Word_SearchChange(); }));

    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto* situation = new QHBoxLayout(pnlAtivo);
    situation->setContentsMargins(0, 2, 0, 0);
    situation->addWidget(chkAtivos);
    situation->addWidget(chkInativos);
    bar_.cases->addWidget(pnlAtivo);
    // Only the user's clicks search; setting the boxes on showing does not.
    connect(chkAtivos, &QCheckBox::clicked, this, ui::guard([this] { chkAtivosClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this, ui::guard([this] { chkInativosClick(); }));

    // The same highlight in the inactive group keeps the chosen row marked when the window is not
    // active.
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette selected = cxGrid1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        selected.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        selected.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1->setPalette(selected);

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = selectionButton(pnlMultiplasSelecao, "b_SelecionarTodos", QStringLiteral("Selecionar Todos"),
                                        boxIcon(true, true));
    b_DesmarcarTodos = selectionButton(pnlMultiplasSelecao, "b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"),
                                       boxIcon(false, false));
    b_InverterSelecao = selectionButton(pnlMultiplasSelecao, "b_InverterSelecao", QStringLiteral("Inverter Seleção"),
                                        boxIcon(true, false));
    auto* selection = new QHBoxLayout(pnlMultiplasSelecao);
    selection->setContentsMargins(4, 2, 4, 2);
    for (QToolButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        selection->addWidget(b);
    selection->addStretch(1);
    connect(b_SelecionarTodos, &QToolButton::clicked, this, ui::guard([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, ui::guard([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, ui::guard([this] { b_InverterSelecaoClick(); }));

    layOut(Panel1);
    layout()->addWidget(pnlMultiplasSelecao);
    resize(526, 380);
    // Starts from default parameters, as every Open ends.
    resetParameters();
}

QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor)
{
    return search::predicate(operador, valor);
}

void TF_PesquisaGlobal5Report::resetParameters() { parametrosPesquisa = TParametrosPesquisa{}; }

QStringList TF_PesquisaGlobal5Report::statementLines() const
{
    return search::inlineView(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "));
}

bool TF_PesquisaGlobal5Report::situationShown() const { return !parametrosPesquisa.nomeCampoAtivo.isEmpty(); }

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    struct CloseQuery {
        TF_PesquisaGlobal5Report* form;
        ~CloseQuery() { form->closeQuery(); }
    } closeQuery{this};
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        multi_ = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi_);
        // Without a flag name, ATIVO is assumed when those letters appear anywhere in the
        // upper-cased statement text.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QStringLiteral("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(situationShown());

        // Opens the wrapped statement without any search condition, so its field definitions can
        // be read for the columns and the field list.
        DataSource1->change([this] {
            search::setStatementLines(Query, statementLines());
            Query.open();
        });
        Panel1->setVisible(true);
        B_Localiza->setVisible(true);
        B_Localiza->setEnabled(true);
        Pesquisar1->setEnabled(true);

        QStringList fields;
        for (const db::FieldDef& f : Query.fieldDefs())
            fields << f.name;
        bindColumns(fields);

        QStringList entries = fields;
        // The field list keeps neither the flag field (when shown) nor SEL in multiple selection;
        // names are compared upper-cased, so nomeCampoAtivo matches only when it is upper-case, as
        // the ATIVO default is.
        entries.removeIf([this](const QString& name) {
            return situationShown() && name.toUpper() == parametrosPesquisa.nomeCampoAtivo;
        });
        if (multi_)
            entries.removeIf([](const QString& name) { return name.toUpper() == kSel; });
        bar_.fillFields(entries, p.DefaultField.toInt());
        // DefaultOperator is 1-based over the operator list.
        ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1);
        tag_ = 1;
        layOutColumns();
        search::settleGrid(cxGrid1, false);

        // The optional stays empty on cancel or close, unlike a confirm with nothing chosen, which
        // gives an empty list.
        std::optional<QStringList> result;
        if (showModal() == ui::ModalResult::Ok)
            result = chosenValues();
        resetParameters();
        return result;
    } catch (...) {
        resetParameters();
        throw;
    }
}

void TF_PesquisaGlobal5Report::bindColumns(const QStringList& fields)
{
    // Grid column 0 ticks, 1 to 9 show the fields, 10 carries the flag; a field's column is its
    // position (multi-select, SEL first) or its position plus one.
    const int offset = multi_ ? 0 : 1;
    // The grid has kDataColumns + 2 columns: single selection accepts up to kDataColumns + 1
    // fields and multiple selection up to kDataColumns + 2, SEL included; in both cases a field
    // that would land past column kDataColumns gets no data column.
    if (fields.size() + offset > kDataColumns + 2)
        throw std::runtime_error(QStringLiteral("A pesquisa mostra no máximo %1 colunas; a instrução tem %2.")
                                     .arg(kDataColumns)
                                     .arg(fields.size())
                                     .toStdString());
    std::vector<ui::GridColumn> columns(kDataColumns + 2);
    columns[0].checkBox = true;
    for (int i = 0; i < fields.size(); ++i) {
        const int column = i + offset;
        // Only SEL in multiple selection lands on column 0, where it becomes the tick column with
        // no title.
        if (column <= kDataColumns)
            columns[column] = {column == 0 ? QString() : fields[i], fields[i], column == 0};
    }
    // The flag field keeps the statement's own spelling; if several names match, the last one
    // wins.
    flagField_.clear();
    if (situationShown())
        for (const QString& f : fields)
            if (f.toUpper() == parametrosPesquisa.nomeCampoAtivo)
                flagField_ = f;
    columns[kDataColumns + 1] = {flagField_, flagField_, false};
    DataSource1->setColumns(std::move(columns));

    // The entries the field list keeps: the flag goes, SEL stays for the widths.
    entries_ = fields.size();
    if (!flagField_.isEmpty())
        --entries_;

    // Every search reruns the same statement, so the flag keeps its column: found once here,
    // not for every cell painted.
    const int flag = flagField_.isEmpty() ? -1 : Query.fieldIndex(flagField_);
    // Without a flag column found in the query, rows keep the default colour; otherwise a row is
    // red unless its flag reads exactly 1, so a null or 0 flag is red.
    if (flag < 0)
        DataSource1->setRowForeground({});
    else
        DataSource1->setRowForeground([this, flag](int row) -> QVariant {
            return Query.value(row, flag).toString() == QLatin1String("1") ? QVariant() : QVariant(QColor(Qt::red));
        });
}

void TF_PesquisaGlobal5Report::layOutColumns()
{
    // Every opening of the query makes new columns (a failed one leaves none), so which are
    // shown and how wide they are is set again each time.
    if (DataSource1->columnCount() == 0)
        return;
    // In multiple selection SEL is counted in entries_ but sits in column 0, hence one less.
    const qsizetype lastShown = multi_ ? entries_ - 1 : entries_;
    cxGrid1->setColumnHidden(0, !multi_);
    for (int c = 1; c <= kDataColumns; ++c)
        cxGrid1->setColumnHidden(c, c > lastShown);
    cxGrid1->setColumnHidden(kDataColumns + 1, true);

    QHeaderView* titles = cxGrid1->horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignCenter);
    // With more than three entries each shown column is fitted to its contents and left resizable,
    // the first kept at least kFirstColumnMinimum wide; with three or fewer they stretch to fill
    // the grid.
    if (entries_ > 3) {
        titles->setSectionResizeMode(QHeaderView::Interactive);
        for (int c = 1; c <= lastShown; ++c)
            cxGrid1->resizeColumnToContents(c);
        if (cxGrid1->columnWidth(1) < kFirstColumnMinimum)
            cxGrid1->setColumnWidth(1, kFirstColumnMinimum);
    } else {
        titles->setSectionResizeMode(QHeaderView::Stretch);
    }
    // The tick column keeps a fixed kTickColumnWidth in either mode, hidden or not.
    titles->setSectionResizeMode(0, QHeaderView::Fixed);
    cxGrid1->setColumnWidth(0, kTickColumnWidth);
}

QStringList TF_PesquisaGlobal5Report::chosenValues()
{
    // ResultField counts from 1 past SEL: ResultField 2 is field 1 in single selection and field 2
    // (after SEL) in multiple.
    const int field = parametrosPesquisa.ResultField.toInt() - (multi_ ? 0 : 1);
    QStringList values;
    // A closed or empty query gives an empty list before ResultField is checked.
    if (!Query.isOpen() || Query.isEmpty())
        return values;
    if (field < 0 || field >= Query.fieldCount())
        throw std::runtime_error(QStringLiteral("Coluna de resultado inexistente: %1")
                                     .arg(parametrosPesquisa.ResultField.toInt())
                                     .toStdString());
    const auto text = [&](int row) { return ui::QueryTableModel::displayText(Query.value(row, field)); };
    if (!multi_) {
        // currentQueryRow is -1 with no current row, which gives an empty list.
        const int row = currentQueryRow();
        return row < 0 ? values : QStringList{text(row)};
    }
    // All rows are fetched so ticks on rows the grid has not loaded yet are read; a lone row is
    // returned whether ticked or not.
    DataSource1->fetchAllRows();
    if (Query.fetchedCount() == 1)
        return {text(0)};
    for (int row = 0; row < Query.fetchedCount(); ++row)
        if (DataSource1->isTicked(row, 0))
            values << text(row);
    return values;
}

void TF_PesquisaGlobal5Report::FormShow()
{
    Word_Search->setFocus(Qt::OtherFocusReason);
    Word_Search->selectAll();
    selectSearchTextWhenActive();
    // Each showing starts with Ativos only and runs one search at once; the Restore destructor
    // lifts the suppression even if that search throws.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    setConfirmationSuppressed(true);
    struct Restore {
        TF_PesquisaGlobal5Report* form;
        ~Restore() { form->setConfirmationSuppressed(false); }
    } restore{this};
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // With the boxes shown and both clear, nothing is searched; unticking the last box by hand
    // reaches this.
    if (situationShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messages().message(ui::MessageType::Information,
                               QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), ui::Button::Ok);
        return;
    }
    {
        ui::WaitCursor hourglass;
        QStringList lines = statementLines();
        search::setWhereLine(lines, bar_.whereLine(Word_Search));
        if (situationShown()) {
            const QString flag = parametrosPesquisa.nomeCampoAtivo;
            // One box adds flag = 1 or flag = 0 after the where line; both add only an empty line,
            // so all rows stay.
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                lines.append(QStringLiteral(" AND ") + flag + QStringLiteral(" = 1 "));
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                lines.append(QStringLiteral(" AND ") + flag + QStringLiteral(" = 0 "));
            else
                lines.append(QString());
        }
        reopen(lines);
    }
    singleMatchCheck();
}

void TF_PesquisaGlobal5Report::chkAtivosClick() { B_LocalizaClick(); }

void TF_PesquisaGlobal5Report::chkInativosClick() { B_LocalizaClick(); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    // A closed or empty query does nothing, not even confirm.
    if (!Query.isOpen() || Query.isEmpty())
        return;
    // The row ticked is the one highlighted, whatever order the grid shows.
    const int row = currentQueryRow();
    // In single selection the double click only confirms.
    if (multi_ && row >= 0)
        DataSource1->setData(DataSource1->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    B_OKClick();
}

void TF_PesquisaGlobal5Report::tickAll(const std::function<bool(bool)>& tick)
{
    if (!Query.isOpen() || Query.isEmpty())
        return;
    // Fetching the rest may re-sort a sorted grid: the current row is followed, not its place.
    const QPersistentModelIndex current = cxGrid1->currentIndex();
    // Every row is fetched first so the tick function reaches rows not yet loaded, not only those
    // on screen.
    DataSource1->fetchAllRows();
    DataSource1->setCheckColumn(0, tick);
    if (current.isValid())
        cxGrid1->setCurrentIndex(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    tickAll([](bool) { return true; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    tickAll([](bool) { return false; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    // Inverting flips each row's own tick; the other two buttons set every tick alike.
    tickAll([](bool ticked) { return !ticked; });
}
