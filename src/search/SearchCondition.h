#pragma once
#include <QString>
#include <QStringList>

namespace search {

// How the search compares letters: both sides upper-cased, both lower-cased, or as typed.
enum class CaseMode {
    Upper,
    Lower,
    Identical,
};

// The search bar's operators, in the order the word search dialogs list them.
const QStringList& wordSearchOperators();
bool isSearchOperator(const QString& op);

// The text trimmed of leading and trailing blanks and control characters.
QString trimBlanks(const QString& text);

// The comparison part of a search condition, ended by one blank: "LIKE '%BOV%' ",
// "LIKE 'BOV%' ", "LIKE '%BOV' ", or the operator and the literal ("<= 'BOV' "). The value,
// trimmed, enters only as a string literal. Percent signs and underscores typed by the user
// stay LIKE wildcards. Throws std::invalid_argument for an operator that is not one of the
// search bar's, so no other text can reach the statement.
QString predicate(const QString& op, const QString& value);

// The search bar's WHERE line: "WHERE Upper("Descrição") LIKE '%BOV%' ". The column enters
// as a quoted identifier; the text is case-adjusted by the mode before the comparison.
QString searchWhereLine(const QString& column, const QString& op, const QString& text, CaseMode mode);

} // namespace search
