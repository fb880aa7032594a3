#include "TranslationTable.h"

namespace i18n {

const QString& Translation::text(Language language) const
{
    switch (language) {
    case Spanish: return spanish;
    case English: return english;
    case Portuguese: break;
    }
    return portuguese;
}

} // namespace i18n
