#include "Localizer.h"
#include <QFileInfo>
#include <algorithm>

namespace i18n {
namespace {

const Localizer*& activeLocalizer()
{
    static const Localizer* active = nullptr;
    return active;
}

} // namespace

Localizer::~Localizer() { deactivate(); }

void Localizer::loadFromFile(const QString& path)
{
    std::vector<LanguageSection> loaded = readTranslationFile(path);
    languages_ = std::move(loaded);
    selectLanguage(selected_ < 0 ? 0 : selected_);
}

bool Localizer::loadIfPresent(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    loadFromFile(path);
    selectLanguage(1);
    activate();
    return true;
}

QStringList Localizer::languageNames() const
{
    QStringList names;
    for (const LanguageSection& s : languages_)
        names << s.name;
    return names;
}

void Localizer::selectLanguage(int index)
{
    selected_ = languages_.empty() ? -1 : std::clamp(index, 0, languageCount() - 1);
}

void Localizer::activate() { activeLocalizer() = this; }

void Localizer::deactivate()
{
    if (activeLocalizer() == this)
        activeLocalizer() = nullptr;
}

bool Localizer::isActive() const { return activeLocalizer() == this; }

QString Localizer::text(const QString& key, const QString& builtIn) const
{
    if (selected_ < 0)
        return builtIn;
    const auto& texts = languages_[static_cast<size_t>(selected_)].texts;
    const auto it = texts.constFind(key);
    return it == texts.constEnd() ? builtIn : *it;
}

QString builtInText(const QString& key, const QString& builtIn)
{
    const Localizer* active = activeLocalizer();
    return active ? active->text(key, builtIn) : builtIn;
}

} // namespace i18n
