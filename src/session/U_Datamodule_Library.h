#pragma once
#include "platform/db/Database.h"
#include "platform/i18n/Dispatcher.h"
#include "platform/i18n/Localizer.h"
#include "platform/i18n/QtTexts.h"
#include <QObject>
#include <QString>
#include <memory>

// What every window of the module shares: the one database object all statements run through,
// the set-up after the module's own log-in, the translation dispatcher and the localizer of the
// components' built-in texts.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // Runs DataModuleCreate: throws when the translation file exists but cannot be read.
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    i18n::Dispatcher siLangDispatcher_Main;
    i18n::QtTexts qtTexts{siLangDispatcher_Main};   // Qt's own texts in the same language
    db::Database Database1{QStringLiteral("Data_Base"), QStringLiteral("ORACLE")};
    i18n::Localizer cxLocalizer;

    // The design-time parameter list, with the deployment's server alias, user and password.
    static QStringList designParams(const QString& serverName, const QString& userName, const QString& password);

    void Database1AfterConnect(db::Database& sender);
    void SetEmpresa(double codigoEmpresa);
    void DataModuleCreate();

    // The translation file in the host program's data folder, beside it in a build tree
    // (R212_PROGRAM_DIR overrides, for tests).
    static QString translationFilePath();

    void setRolePassword(const QString& password) { rolePassword_ = password; }

private:
    QString rolePassword_;   // a deployment setting, held only in memory
};

// The module-wide instance, created at module start.
extern TDataModule_Library* DataModule_Library;
