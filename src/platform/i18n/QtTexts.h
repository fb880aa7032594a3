#pragma once
#include "Language.h"
#include <QObject>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace i18n {

class Dispatcher;

// Qt's own texts (the context menu of every field, the standard dialogs) in the interface
// language the dispatcher holds, from Qt's translation catalogues; English is Qt's own. The
// catalogue is installed in the application while this object lives.
class QtTexts : public QObject {
    Q_OBJECT
public:
    explicit QtTexts(const Dispatcher& dispatcher, QObject* parent = nullptr);
    ~QtTexts() override;

    // Whether a catalogue for the language is installed now.
    bool translated() const { return installed_; }

private:
    void follow(Language language);

    std::unique_ptr<QTranslator> translator_;
    bool installed_ = false;
};

} // namespace i18n
