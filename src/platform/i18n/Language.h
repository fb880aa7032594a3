#pragma once
#include <QLocale>
#include <QString>

namespace i18n {

// The interface languages, numbered as the host passes them in its LANGUAGE parameter.
enum Language : int {
    Portuguese = 1,
    Spanish = 2,
    English = 3,
};

inline constexpr int firstLanguage = Portuguese;
inline constexpr int lastLanguage = English;
inline constexpr int languageCount = lastLanguage - firstLanguage + 1;

// A number that names no language is read as Portuguese, the designed language, just as
// a missing or non-numeric LANGUAGE parameter is.
Language languageFromNumber(int number);

// "Portuguese", "Spanish", "English".
QString languageName(Language language);

// The language's names of months and days (a calendar's), not the workstation's number format.
QLocale localeOf(Language language);

// Numbers and dates follow the locale the environment names. Where it names none, or only
// C/POSIX (a job started by cron), they follow the session's language instead, so that
// "950,421" is never printed as "950.421".
void followSessionLanguageWithoutLocale(Language language);

} // namespace i18n
