#pragma once
#include "TranslationFile.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace i18n {

// Translates the built-in texts of the module's own components (grid, date edit) from the
// translation file. Components ask builtInText() for each text they would otherwise show.
class Localizer {
public:
    Localizer() = default;
    ~Localizer();
    Localizer(const Localizer&) = delete;
    Localizer& operator=(const Localizer&) = delete;

    // Replaces the loaded languages by the file's; throws TranslationFileError (and keeps what
    // was loaded) when the file is missing, cannot be read or cannot be parsed.
    void loadFromFile(const QString& path);

    // What module start does: no file at the path is no error and leaves the built-in texts;
    // otherwise load it, select language 1 counted from 0 and activate. Returns whether loaded.
    bool loadIfPresent(const QString& path);

    int languageCount() const { return static_cast<int>(languages_.size()); }
    QStringList languageNames() const;

    // Counted from 0; past the last language selects the last one, below 0 the first.
    void selectLanguage(int index);
    int selectedLanguage() const { return selected_; }   // -1 while nothing is loaded

    // Makes this localizer the one builtInText() reads; the previous one is let go.
    void activate();
    void deactivate();
    bool isActive() const;

    // The selected language's text for the key, or the built-in text when there is none.
    QString text(const QString& key, const QString& builtIn) const;

private:
    std::vector<LanguageSection> languages_;
    int selected_ = -1;
};

// The active localizer's text for the key, or builtIn when no localizer is active.
QString builtInText(const QString& key, const QString& builtIn);

} // namespace i18n
