#pragma once
#include "platform/ui/Form.h"

// Search dialog shared by the module's windows; one instance lives from module start to exit.
class TF_PesquisaGlobal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
