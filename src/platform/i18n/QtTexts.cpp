#include "QtTexts.h"
#include "Dispatcher.h"
#include <QCoreApplication>
#include <QLibraryInfo>

namespace i18n {
namespace {

QString catalogueOf(Language language)
{
    switch (language) {
    case Portuguese:
        return QStringLiteral("qtbase_pt_BR");
    case Spanish:
        return QStringLiteral("qtbase_es");
    case English:
        break;
    }
    return {};
}

} // namespace

QtTexts::QtTexts(const Dispatcher& dispatcher, QObject* parent) : QObject(parent)
{
    connect(&dispatcher, &Dispatcher::languageChanged, this, [this](Language language) { follow(language); });
    follow(dispatcher.language());
}

QtTexts::~QtTexts()
{
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
}

void QtTexts::follow(Language language)
{
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
    installed_ = false;
    const QString catalogue = catalogueOf(language);
    if (catalogue.isEmpty() || !QCoreApplication::instance())
        return;
    translator_ = std::make_unique<QTranslator>();
    // Without the catalogue (a machine without Qt's translations) Qt's English stays.
    if (translator_->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installed_ = QCoreApplication::installTranslator(translator_.get());
}

} // namespace i18n
