#include "Dispatcher.h"
#include <algorithm>
#include <stdexcept>

namespace i18n {
namespace {

QObject* control(QObject* form, const QString& objectName)
{
    if (objectName.isEmpty() || form->objectName() == objectName)
        return form;
    return form->findChild<QObject*>(objectName);
}

QString formName(const QObject* form)
{
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className())
                                        : form->objectName();
}

} // namespace

Dispatcher::Dispatcher(QObject* parent) : QObject(parent) {}

Language Dispatcher::setLanguage(int number)
{
    const Language language = languageFromNumber(number);
    if (language == language_)
        return language_;
    language_ = language;
    for (const Registration& r : forms_)
        for (const Target& t : r.targets)
            apply(t);
    emit languageChanged(language_);
    return language_;
}

void Dispatcher::registerForm(QObject* form, const TranslationTable& table)
{
    if (!form)
        throw std::invalid_argument("translation table registered without a form");

    // Resolve every entry first so that a bad table leaves the form untouched.
    std::vector<Target> resolved;
    resolved.reserve(table.size());
    for (const Translation& entry : table) {
        QObject* object = control(form, entry.objectName);
        if (!object)
            throw std::invalid_argument(QStringLiteral("translation table of %1: no control named %2")
                                            .arg(formName(form), entry.objectName)
                                            .toStdString());
        if (object->metaObject()->indexOfProperty(entry.property.constData()) < 0)
            throw std::invalid_argument(QStringLiteral("translation table of %1: %2 has no property %3")
                                            .arg(formName(form), formName(object),
                                                 QString::fromLatin1(entry.property))
                                            .toStdString());
        resolved.push_back({object, entry.property, entry, object->property(entry.property.constData())});
    }

    Registration* registration = find(form);
    if (!registration) {
        forms_.push_back({form, {}});
        registration = &forms_.back();
        connect(form, &QObject::destroyed, this, [this, form] { forget(form); });
    }
    for (Target& t : resolved) {
        auto same = std::find_if(registration->targets.begin(), registration->targets.end(),
                                 [&](const Target& old) {
                                     return old.object == t.object && old.property == t.property;
                                 });
        if (same != registration->targets.end()) {
            t.designed = same->designed;
            *same = std::move(t);
            apply(*same);
        } else {
            registration->targets.push_back(std::move(t));
            apply(registration->targets.back());
        }
    }
}

void Dispatcher::unregisterForm(QObject* form)
{
    if (!form)
        return;
    disconnect(form, &QObject::destroyed, this, nullptr);
    forget(form);
}

void Dispatcher::forget(const QObject* form)
{
    std::erase_if(forms_, [form](const Registration& r) { return r.form == form; });
}

bool Dispatcher::isRegistered(const QObject* form) const
{
    return std::any_of(forms_.begin(), forms_.end(),
                       [form](const Registration& r) { return form && r.form == form; });
}

Dispatcher::Registration* Dispatcher::find(const QObject* form)
{
    for (Registration& r : forms_)
        if (r.form == form)
            return &r;
    return nullptr;
}

void Dispatcher::apply(const Target& target) const
{
    if (!target.object)
        return;   // a control deleted before its form
    const QString& text = target.texts.text(language_);
    target.object->setProperty(target.property.constData(),
                               text.isNull() ? target.designed : QVariant(text));
}

} // namespace i18n
