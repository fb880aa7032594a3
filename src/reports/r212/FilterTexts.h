#pragma once
#include "ReportParameters.h"
#include <QString>

namespace r212 {

// The header's filter block as the report query writes it on every row: "<id> - <description>"
// for the chosen line, orders and product, "<Todas>"/"<Todos>" for all, the two days joined by
// " à ". A run without rows prints these, so the reader still sees which filters gave nothing.
struct FilterTexts {
    QString linhaProducao;
    QString data;
    QString tabelaPcp;
    QString ordemVenda;
    QString produto;
};

// Looks the descriptions up on Data_Base; an item not found shows its number or code alone.
FilterTexts filterTexts(const ReportParameters& values);

} // namespace r212
