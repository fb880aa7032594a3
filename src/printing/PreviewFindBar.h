#pragma once
#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;
namespace report { class Viewer; }

namespace printing {

// The preview's find bar: a text box, find next and previous, and a plain answer when the text
// is not in the report. Enter finds the next match, Shift+Enter the previous one; the viewer
// turns to the page and highlights the match, also on pages still being made. Esc in the text
// box closes the bar (and only the bar).
class PreviewFindBar : public QFrame {
    Q_OBJECT
public:
    PreviewFindBar(report::Viewer& viewer, QWidget* parent = nullptr);

    // Shows the bar with the focus in its text box, the text selected.
    void open();
    // Hides the bar and forgets the search.
    void close();
    void findNext();
    void findPrevious();

    QLineEdit* edtLocalizar;
    QToolButton* B_Anterior;
    QToolButton* B_Proxima;
    QLabel* L_Resultado;
    QToolButton* B_Fechar;

signals:
    // The bar was closed; the window decides where the focus goes.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(bool forward);
    void finished(bool found);

    report::Viewer& viewer_;
};

} // namespace printing
