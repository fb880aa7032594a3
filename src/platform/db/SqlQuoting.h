#pragma once
#include <QString>

namespace db {

// A value typed by the user, as an SQL string literal: 'it''s'.
QString sqlStringLiteral(const QString& value);

// A column name taken from a result set, as a quoted identifier: "Descrição", "a""b".
QString sqlQuotedIdentifier(const QString& name);

} // namespace db
