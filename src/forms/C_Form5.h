#pragma once
#include "C_Global_Form5.h"

class QMenu;
class QToolButton;

// A window of the module with a close button, Esc closing it and Enter moving on as Tab does
// (in a plain table view Enter selects the next column; a multi-line box keeps its Enter).
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

    virtual void B_SairClick();
    void Sair1Click();

protected:
    // Runs each time the window is shown by the program (not when it comes back from
    // minimised); a descendant's override runs the base first.
    virtual void FormShow() {}

    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
};
