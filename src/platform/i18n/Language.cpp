#include "Language.h"

namespace i18n {

Language languageFromNumber(int number)
{
    if (number < firstLanguage || number > lastLanguage)
        return Portuguese;
    return static_cast<Language>(number);
}

QString languageName(Language language)
{
    switch (language) {
    case Portuguese: return QStringLiteral("Portuguese");
    case Spanish: return QStringLiteral("Spanish");
    case English: return QStringLiteral("English");
    }
    return QStringLiteral("Portuguese");
}

QLocale localeOf(Language language)
{
    switch (language) {
    case Spanish:
        return QLocale(QLocale::Spanish);
    case English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case Portuguese:
        break;
    }
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

void followSessionLanguageWithoutLocale(Language language)
{
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(localeOf(language));
}

} // namespace i18n
