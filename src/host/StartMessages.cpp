#include "StartMessages.h"
#include "platform/db/FaultExplanation.h"
#include <QRegularExpression>

namespace host {
namespace {

QString oraCode(const QString& technical)
{
    static const QRegularExpression code(QStringLiteral("ORA-\\d{5}"));
    return code.match(technical).captured();
}

struct Texts {
    const char* portuguese;
    const char* spanish;
    const char* english;
};

Texts textsOf(StartFailure failure)
{
    switch (failure) {
    case StartFailure::NoDatabase:
        return {"Não há banco de dados na pasta \"%1\". Verifique a opção --db ou a configuração; "
                "um banco de demonstração é criado só com --demo.",
                "No hay base de datos en la carpeta \"%1\". Verifique la opción --db o la configuración; "
                "una base de demostración se crea solo con --demo.",
                "There is no database in the folder \"%1\". Check the --db option or the settings; "
                "a demo database is made only with --demo."};
    case StartFailure::LoginRefused:
        return {"Usuário ou senha inválidos: o banco de dados recusou a entrada.",
                "Usuario o contraseña no válidos: la base de datos rechazó el acceso.",
                "Invalid user name or password: the database refused the log-in."};
    case StartFailure::DatabaseFault:
        return {"O banco de dados em \"%1\" não pôde ser usado.",
                "No se pudo usar la base de datos en \"%1\".",
                "The database in \"%1\" could not be used."};
    case StartFailure::DemoNotCreated:
        return {"O banco de dados de demonstração não pôde ser criado em %1; nada foi deixado pela metade.",
                "No se pudo crear la base de datos de demostración en %1; nada quedó a medias.",
                "The demo database could not be made in %1; nothing was left half made."};
    case StartFailure::NoDisplay:
        return {"Não há tela para mostrar o relatório (DISPLAY não definido). Use xvfb-run ou uma sessão gráfica.",
                "No hay pantalla para mostrar el informe (DISPLAY no definido). Use xvfb-run o una sesión gráfica.",
                "There is no screen to show the report on (DISPLAY not set). Use xvfb-run or a desktop session."};
    case StartFailure::Other:
        break;
    }
    return {"O relatório não pôde ser aberto.", "No se pudo abrir el informe.", "The report could not be opened."};
}

} // namespace

StartFailure failureOf(const QString& technical)
{
    const QString code = oraCode(technical);
    if (code == QLatin1String("ORA-01017") || code == QLatin1String("ORA-01005"))
        return StartFailure::LoginRefused;
    if (code == QLatin1String("ORA-12154"))
        return StartFailure::NoDatabase;
    if (!code.isEmpty())
        return StartFailure::DatabaseFault;
    return StartFailure::Other;
}

QString startFailureText(StartFailure failure, i18n::Language language, const QString& folder, const QString& technical)
{
    // A fault of the database's files in the words zepra-report and the window use.
    if (failure == StartFailure::DatabaseFault && language == i18n::Portuguese)
        if (const QString explained = db::faultExplanation(technical); !explained.isEmpty())
            return explained;
    const Texts t = textsOf(failure);
    const char* text = language == i18n::Spanish ? t.spanish : language == i18n::English ? t.english : t.portuguese;
    QString message = QString::fromUtf8(text);
    if (message.contains(QLatin1String("%1")))
        message = message.arg(folder);
    const QString code = oraCode(technical);
    if (!code.isEmpty())
        message += QStringLiteral(" (%1)").arg(code);
    return message;
}

} // namespace host
