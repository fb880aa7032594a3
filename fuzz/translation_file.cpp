// The translation file reader over any text: languages read, or refused naming the line.
#include "FuzzInput.h"
#include "platform/i18n/TranslationFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        for (const i18n::LanguageSection& section : i18n::parseTranslationText(text))
            FUZZ_CHECK(!section.name.isEmpty());
    } catch (const i18n::TranslationFileError& e) {
        FUZZ_CHECK(!e.message().isEmpty());
    }
    return 0;
}
