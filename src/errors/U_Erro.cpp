#include "U_Erro.h"
#include "platform/ui/DialogTypes.h"
#include "platform/ui/ErrorText.h"
#include "platform/ui/Messages.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
}

void TF_Erro::Translate(const std::exception_ptr& error) noexcept
{
    try {
        ui::messages().message(ui::MessageType::Error, ui::errorText(error));
    } catch (...) {
        // Nothing sensible is left to report with.
    }
}
