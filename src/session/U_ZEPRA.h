#pragma once
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

// Small questions the module's entry points and forms ask the database. Each routine runs one
// statement on its own temporary query over Data_Base and releases it before returning.

// The company's legal name with ASCII letters in capitals; "<Todas>" for 0 or less, without a query.
QString NomeEmpresa(double codigoEmpresa);
// The current company's logo, or a null image; never raises.
QImage LogotipoEmpresa();
// The first column of the first row of
//   SELECT field FROM table WHERE key = :1 [AND (condition)]
// or null. The four texts are the calling code's own SQL fragments; `value` is always bound.
QVariant BuscaValor(const QString& table, const QString& field, const QString& key,
                    const QString& condition, const QVariant& value);
// The session's current company code as a 32-bit integer.
QVariant EmpresaAtual();
// The database server's current date and time.
QDateTime DataServidor();
// The host's "*BDE*" session rows as name=value lines (CR LF after each); the rows are deleted.
QString ParametrosSessao();
