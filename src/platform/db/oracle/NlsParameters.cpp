#include "NlsParameters.h"
#include "platform/db/DbError.h"
#include "DateNames.h"
#include <QRegularExpression>

namespace db::sqlite {

namespace {

[[noreturn]] void invalid()
{
    throw DbError(QStringLiteral("ORA-12702: invalid NLS parameter string used in SQL function"));
}

// A value in single quotes loses them; blanks around it go.
QString valueOf(const QString& raw)
{
    const QString v = raw.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        return v.mid(1, v.size() - 2);
    if (v.contains(QLatin1Char('\'')))
        invalid();
    return v;
}

} // namespace

NlsParameters parseNlsParameters(const QString& text, NlsUse use)
{
    static const QRegularExpression name(QStringLiteral("\\b(NLS_[A-Z_]+)\\s*="),
                                         QRegularExpression::CaseInsensitiveOption);
    NlsParameters out;
    QRegularExpressionMatchIterator it = name.globalMatch(text);
    if (!it.hasNext() || !text.left(it.peekNext().capturedStart()).trimmed().isEmpty())
        invalid();
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype end = it.hasNext() ? it.peekNext().capturedStart() : text.size();
        const QString value = valueOf(text.mid(match.capturedEnd(), end - match.capturedEnd()));
        const QString parameter = match.captured(1).toUpper();
        if (value.isEmpty())
            invalid();
        if (use == NlsUse::Date && parameter == QLatin1String("NLS_DATE_LANGUAGE")) {
            if (!findDateLanguage(value))
                invalid();
            out.dateLanguage = value.simplified().toUpper();
        } else if (use == NlsUse::Number && parameter == QLatin1String("NLS_NUMERIC_CHARACTERS")) {
            // Two different characters, neither a digit, a sign nor an angle bracket.
            if (value.size() != 2 || value.at(0) == value.at(1))
                invalid();
            for (QChar c : value)
                if (c.isDigit() || QStringLiteral("+-<>").contains(c))
                    invalid();
            out.numericCharacters = value;
        } else if (use == NlsUse::Number && parameter == QLatin1String("NLS_CURRENCY")) {
            if (value.size() > 10)
                invalid();
            out.currency = value;
        } else {
            invalid();
        }
    }
    return out;
}

} // namespace db::sqlite
