#include "SqlQuoting.h"

namespace db {

namespace {

QString enclosed(const QString& text, QChar quote)
{
    QString out;
    out.reserve(text.size() + 2);
    out += quote;
    for (QChar c : text) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

} // namespace

QString sqlStringLiteral(const QString& value) { return enclosed(value, QLatin1Char('\'')); }

QString sqlQuotedIdentifier(const QString& name) { return enclosed(name, QLatin1Char('"')); }

} // namespace db
