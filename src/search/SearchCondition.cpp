#include "SearchCondition.h"
#include "platform/db/SqlQuoting.h"
#include <stdexcept>

namespace search {

const QStringList& wordSearchOperators()
{
    static const QStringList operators{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>"),
    };
    return operators;
}

bool isSearchOperator(const QString& op) { return wordSearchOperators().contains(op); }

QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].unicode() <= u' ')
        ++from;
    while (to > from && text[to - 1].unicode() <= u' ')
        --to;
    return text.mid(from, to - from);
}

QString predicate(const QString& op, const QString& value)
{
    if (!isSearchOperator(op))
        throw std::invalid_argument(
            QStringLiteral("Operador de pesquisa inválido: \"%1\"").arg(op).toStdString());
    const QString v = trimBlanks(value);
    const QString percent = QStringLiteral("%");
    if (op == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + db::sqlStringLiteral(percent + v + percent) + QLatin1Char(' ');
    if (op == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + db::sqlStringLiteral(v + percent) + QLatin1Char(' ');
    if (op == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + db::sqlStringLiteral(percent + v) + QLatin1Char(' ');
    return op + QLatin1Char(' ') + db::sqlStringLiteral(v) + QLatin1Char(' ');
}

QString searchWhereLine(const QString& column, const QString& op, const QString& text, CaseMode mode)
{
    const QString quoted = db::sqlQuotedIdentifier(column);
    QString expression;
    QString value;
    switch (mode) {
    case CaseMode::Upper:
        expression = QStringLiteral("Upper(") + quoted + QLatin1Char(')');
        value = text.toUpper();
        break;
    case CaseMode::Lower:
        expression = QStringLiteral("Lower(") + quoted + QLatin1Char(')');
        value = text.toLower();
        break;
    case CaseMode::Identical:
        expression = quoted;
        value = text;
        break;
    }
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + predicate(op, value);
}

} // namespace search
