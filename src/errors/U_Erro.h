#pragma once
#include "platform/ui/Form.h"
#include <exception>

// The module's error dialog; its Translate is the application's exception handler.
class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // Shows the error to the user. Never throws.
    void Translate(const std::exception_ptr& error) noexcept;
};

extern TF_Erro* F_Erro;
