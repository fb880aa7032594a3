#pragma once
#include "Language.h"
#include "TranslationTable.h"
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <vector>

namespace i18n {

// Switches the interface language of every registered form. A form registers its table once
// it is built; the texts are applied at once in the active language, so a form created after
// a switch starts in it, and again on every later switch. A form leaves when it is destroyed.
class Dispatcher : public QObject {
    Q_OBJECT
public:
    explicit Dispatcher(QObject* parent = nullptr);

    Language language() const { return language_; }
    // A number that names no language selects Portuguese (see languageFromNumber).
    // Returns the language now in force.
    Language setLanguage(int number);

    // Adds the table's entries to the form's registration (an entry for a property already
    // registered replaces it). Throws std::invalid_argument, registering nothing, when an entry
    // names a control the form lacks or a property the control lacks.
    void registerForm(QObject* form, const TranslationTable& table);
    void unregisterForm(QObject* form);
    bool isRegistered(const QObject* form) const;

signals:
    void languageChanged(i18n::Language language);

private:
    struct Target {
        QPointer<QObject> object;
        QByteArray property;
        Translation texts;
        QVariant designed;   // the value before any translation, kept for null texts
    };
    struct Registration {
        const QObject* form;   // an address only: compared, never used once destroyed
        std::vector<Target> targets;
    };

    Registration* find(const QObject* form);
    void forget(const QObject* form);
    void apply(const Target& target) const;

    std::vector<Registration> forms_;
    Language language_ = Portuguese;
};

} // namespace i18n
