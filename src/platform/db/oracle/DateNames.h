#pragma once
#include <QString>
#include <array>

namespace db::sqlite {

// Month and day names of one NLS_DATE_LANGUAGE, upper-case as Oracle keeps them.
struct DateLanguage {
    QString name;                          // Oracle's name of the language
    std::array<QString, 12> months;        // January first
    std::array<QString, 12> monthAbbreviations;
    std::array<QString, 7> days;           // Sunday first
    std::array<QString, 7> dayAbbreviations;
    int monthWidth = 0;                    // MONTH and DAY pad names to the language's longest
    int dayWidth = 0;
};

// AMERICAN, Oracle's default date language.
const DateLanguage& americanLanguage();

// The language of an NLS_DATE_LANGUAGE value, matched without regard to case and blanks
// around; null when the engine does not know it.
const DateLanguage* findDateLanguage(const QString& name);

} // namespace db::sqlite
