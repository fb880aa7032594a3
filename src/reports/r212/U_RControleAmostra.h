#pragma once
#include "platform/ui/Form.h"

// The window of report R212: filters, then preview or print.
class TF_RControleAmostra : public ui::Form {
    Q_OBJECT
public:
    explicit TF_RControleAmostra(QWidget* parent = nullptr);
};

extern TF_RControleAmostra* F_RControleAmostra;
