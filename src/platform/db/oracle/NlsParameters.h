#pragma once
#include <QString>
#include <optional>

namespace db::sqlite {

// The 'nlsparam' argument of TO_CHAR, TO_DATE and TO_NUMBER:
// "NLS_DATE_LANGUAGE = FRENCH", "NLS_NUMERIC_CHARACTERS = ',.' NLS_CURRENCY = 'R$'".
struct NlsParameters {
    std::optional<QString> dateLanguage;       // upper-case, as given
    std::optional<QString> numericCharacters;  // decimal, group
    std::optional<QString> currency;
};

enum class NlsUse { Date, Number };

// Parses the text for a date or a number function; a parameter the function does not take,
// a value it cannot use or text it cannot read is ORA-12702 (thrown as DbError).
NlsParameters parseNlsParameters(const QString& text, NlsUse use);

} // namespace db::sqlite
