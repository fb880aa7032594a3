#include "U_Datamodule_Library.h"
#include "platform/config/DeploymentSettings.h"
#include "platform/config/ProgramFolders.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include <QDir>

TDataModule_Library* DataModule_Library = nullptr;

QStringList TDataModule_Library::designParams(const QString& serverName, const QString& userName,
                                              const QString& password)
{
    return {
        QStringLiteral("SERVER NAME=") + serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + userName,
        QStringLiteral("PASSWORD=") + password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner)
{
    const config::DeploymentSettings settings = config::DeploymentSettings::loadForModule();
    Database1.setDriverName(settings.driverName());
    Database1.setParams(designParams(settings.server, settings.userName, settings.password));
    rolePassword_ = settings.rolePassword;
    Database1.afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    if (cxLocalizer.isActive())
        cxLocalizer.deactivate();
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender)
{
    db::Query q;
    q.setText(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + rolePassword_);
    q.execute();
    q.setText(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
    q.execute();
    q.setText(QStringLiteral("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:empresa); END;"));
    double company = 1;
    if (!db::FormatSettings::textToFloat(sender.param(QStringLiteral("DEFAULT COMPANY")), company))
        company = 1;
    q.setFloat(QStringLiteral("empresa"), company);
    q.execute();
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    db::Query q;
    q.setText(QStringLiteral("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:empresa); END;"));
    q.setFloat(QStringLiteral("empresa"), codigoEmpresa);
    q.execute();
}

QString TDataModule_Library::translationFilePath()
{
    const QString dir = qEnvironmentVariableIsSet("R212_PROGRAM_DIR") ? qEnvironmentVariable("R212_PROGRAM_DIR")
                                                                        : config::programFolders().data;
    return QDir(dir).filePath(QStringLiteral("traducaodevexpress.ini"));
}

void TDataModule_Library::DataModuleCreate()
{
    // The localizer does not follow LANGUAGE: it always takes the file's second language.
    cxLocalizer.loadIfPresent(translationFilePath());
}
