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

} // namespace i18n
