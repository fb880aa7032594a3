#pragma once
#include "platform/ui/Form.h"
#include <exception>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The module's error dialog; its Translate is the application's exception handler. An error of
// the on-line accounting lists the recorded inconsistencies instead of a message; any other
// error shows the database's user message for it, and the technical message can be copied for
// support.
class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    // Reports the error. A failure of the accounting statements propagates (the application
    // object shows it plainly); a failed message look-up shows the technical message instead.
    void Translate(const std::exception_ptr& error);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The raw message of the last error shown.
    const QString& mensagemTecnica() const { return sMensagemTecnica; }
    // What the copy command puts on the clipboard.
    QString technicalReport() const;

private:
    void processAccountingError();
    void showUserMessage(const QString& technical);
    void setMemoText(const QString& text);

    QString sMensagemTecnica;
};

extern TF_Erro* F_Erro;
