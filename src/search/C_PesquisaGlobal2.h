#pragma once
#include "platform/ui/Form.h"

// Search dialog shared by the module's windows; one instance lives from module start to exit.
class TF_PesquisaGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
