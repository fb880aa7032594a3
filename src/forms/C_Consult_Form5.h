#pragma once
#include "C_Form5.h"
#include "platform/ui/DialogTypes.h"

class QPrinter;
class QTableView;

namespace forms {

// The print dialog designed into a consultation form, for its descendants' print buttons: the
// module's printer dialog with the designed options.
struct PrintDialog {
    ui::PrinterDialogOptions options;
    // True when the user confirms; the printer then holds the choices made.
    bool Execute(QPrinter& printer) const;
};

} // namespace forms

// A consultation window: find, details and print buttons on the tool bar (a chart button,
// hidden), and a grid fed by a query re-sorted by the column whose title is clicked.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;
    forms::PrintDialog PrintDialog1;

    // Takes the focus from the active control, which runs its exit checks now.
    virtual void B_LocalizaClick();

    // Re-sorts the grid's query by the column's field and opens it again; the grid's model must
    // be a ui::QueryTableModel. The hourglass shows meanwhile. A failed reopening propagates,
    // leaving the new statement and the query closed.
    void CliqueTitulo(QTableView* grid, int column);
};
