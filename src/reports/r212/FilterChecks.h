#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// The database's answers to R212's filter fields, asked the same way by the window and by the
// command-line report: each number or code is looked up in its table for the chosen line and
// production days, and a value not found is "not registered" with the window's own message.
namespace r212 {

inline const QString kProductionOrderNotFound = QStringLiteral("Ordem Produção não cadastrada no Sistema!");
inline const QString kSalesOrderNotFound = QStringLiteral("Ordem Venda não localizada no Sistema!");
inline const QString kProductNotFound = QStringLiteral("Produto não cadastrado no Sistema!");

// The production lines the report offers: active deboning lines of the companies the user may
// see, the current company's first (columns ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO).
QString productionLineStatement();

// A day as an SQL string literal in the module's date format: '05/03/2024'.
QString quotedDate(const QDate& day);
// An order number as the statements take it: a plain whole number.
QString wholeNumber(double value);

// The description of the production order on the line within the days, or null.
QVariant productionOrderDescription(double order, const QDate& from, const QDate& to, double line);
// The description of the sales order with items on the line's orders within the days (on the
// production order when it is not 0), or null.
QVariant salesOrderDescription(double salesOrder, double productionOrder, const QDate& from, const QDate& to,
                               double line);
// The description of the pre-weighed product, or null.
QVariant productDescription(const QString& code);

} // namespace r212
