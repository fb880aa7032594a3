#pragma once
#include <QHash>
#include <QString>
#include <stdexcept>
#include <vector>

namespace i18n {

// The translation file of the components' built-in texts: UTF-8 text in INI form, one section
// per language in the order the languages are numbered, one key=text line per built-in text:
//
//   ; comment
//   [Portuguese]
//   cxSDatePopupToday=Hoje
//   [English]
//   cxSDatePopupToday=Today
//
// Keys and texts are trimmed; "\n" in a text stands for a line break and "\\" for a backslash.
// A section may be empty; a file without sections holds no language.
struct LanguageSection {
    QString name;
    QHash<QString, QString> texts;
};

class TranslationFileError : public std::runtime_error {
public:
    explicit TranslationFileError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Throws TranslationFileError naming the line when the text is not of the form above
// (a key before any section, a line without "=", an empty key or section name, a section or
// a key given twice).
std::vector<LanguageSection> parseTranslationText(const QString& text);

// Reads and parses the file; throws TranslationFileError when it cannot be opened or read,
// is not UTF-8, or cannot be parsed.
std::vector<LanguageSection> readTranslationFile(const QString& path);

} // namespace i18n
