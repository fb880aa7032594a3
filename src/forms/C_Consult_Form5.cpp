#include "C_Consult_Form5.h"
#include "StatementMarkers.h"
#include "ToolBarStrip.h"
#include "ToolIcons.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/WaitCursor.h"
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setSizeable(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    // After B_Sair, before the strip's own separator.
    QAction* separator = ToolBar1->actions().constLast();
    ToolButton1 = ToolBar1->widgetForAction(forms::addToolDivider(ToolBar1, "ToolButton1", separator));
    B_Localiza = forms::addToolButton(ToolBar1, "B_Localiza", QStringLiteral("&Localizar"),
                                      QStringLiteral("Localiza um registro"), forms::findIcon(), separator);
    b_detalhe = forms::addToolButton(ToolBar1, "b_detalhe", QStringLiteral("&Detalhes"),
                                     QStringLiteral("Exibir detalhes do item selecionado"), forms::detailsIcon(),
                                     separator);
    b_imprime = forms::addToolButton(ToolBar1, "b_imprime", QStringLiteral("&Imprime"),
                                     QStringLiteral("Imprimir os dados da consulta"), forms::printIcon(), separator);
    b_grafico = forms::addToolButton(ToolBar1, "b_grafico", QStringLiteral("&Gráfico"),
                                     QStringLiteral("Exibir o gráfico da consulta"), forms::chartIcon(), separator);
    forms::setToolVisible(ToolBar1, b_grafico, false);
    connect(B_Localiza, &QToolButton::clicked, this, ui::guard([this] { B_LocalizaClick(); }));
}

bool forms::PrintDialog::Execute(QPrinter& printer) const { return ui::messages().printerDialog(printer, options); }

void TF_Consult_Form5::B_LocalizaClick() { clearActiveControl(); }

void TF_Consult_Form5::CliqueTitulo(QTableView* grid, int column)
{
    ui::WaitCursor hourglass;
    auto* source = qobject_cast<ui::QueryTableModel*>(grid->model());
    if (!source)
        throw std::logic_error("the grid is not fed by a query");
    const QString field = source->fieldName(column);
    db::Query& query = source->query();
    QStringList lines = query.lines();
    forms::sortByField(lines, field);
    source->change([&] {
        forms::setStatementLines(query, lines);
        query.open();
    });
}
