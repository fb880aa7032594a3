#include "U_RControleAmostra.h"

TF_RControleAmostra* F_RControleAmostra = nullptr;

TF_RControleAmostra::TF_RControleAmostra(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_RControleAmostra"));
    setWindowTitle(QStringLiteral("R212 - Controle de Amostras Produção"));
}
