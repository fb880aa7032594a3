// The shared data module: its own log-in, adoption, the translation file.
#include "SessionFixture.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/i18n/TranslationFile.h"
#include "session/U_ZEPRA.h"
#include <QFile>
#include <QLocale>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList withCompany(const QStringList& params, const QString& company)
{
    QStringList p = params;
    p.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("DEFAULT COMPANY")); });
    if (!company.isNull())
        p << QStringLiteral("DEFAULT COMPANY=") + company;
    return p;
}

} // namespace

TEST_F(SessionFixture, OwnLogInEnablesTheRoleThenSetsTheDefaultCompany)
{
    struct Case {
        const char* locale;
        QString defaultCompany;   // null: no such line
        int expected;
    };
    const Case cases[] = {
        {"C", QStringLiteral("7"), 7},
        {"C", QStringLiteral("abc"), 1},
        {"C", QString(), 1},
        {"C", QStringLiteral("2,0"), 1},      // another decimal separator is not a number
        {"pt_BR", QStringLiteral("2,0"), 2},
        {"pt_BR", QStringLiteral("2.0"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.defaultCompany.toStdString());
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        roles.clear();
        companies.clear();
        auto& database = module().Database1;
        database.close();
        database.setParams(withCompany(database.params(), c.defaultCompany));
        EXPECT_EQ(EmpresaAtual().toInt(), c.expected);   // the first query logs in
        EXPECT_EQ(roles, std::vector<QString>{QStringLiteral("ZEPRA_USER")});
        EXPECT_EQ(companies, std::vector<double>{double(c.expected)});
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(SessionFixture, AdoptingAHandleRunsNoneOfTheLogInStatements)
{
    auto& database = module().Database1;
    const int handle = db::Session::defaultSession().openConnection(
        QStringLiteral("ORACLE"), testsupport::SuiteDatabase::instance().loginParams());
    database.adopt(handle);
    db::Query q;
    q.setText(QStringLiteral("select 1 x from dual"));
    q.open();
    EXPECT_TRUE(roles.empty());
    EXPECT_TRUE(companies.empty());
    database.release();
    EXPECT_TRUE(db::Session::defaultSession().isOpen(handle));
    db::Session::defaultSession().closeConnection(handle);
}

TEST_F(SessionFixture, AWrongRolePasswordFailsWithoutShowingIt)
{
    const QString wrong = QStringLiteral("WRONG") + testsupport::randomSecret(24);
    module().setRolePassword(wrong);
    try {
        EmpresaAtual();
        FAIL() << "the log-in should fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.oraCode(), 1979) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(wrong));
        EXPECT_FALSE(e.message().contains(testsupport::SuiteDatabase::instance().settings().rolePassword));
    }
    EXPECT_TRUE(companies.empty());   // the statements after the failing one do not run
}

TEST_F(SessionFixture, SetEmpresaMakesTheCompanyCurrent)
{
    module().SetEmpresa(4);
    EXPECT_EQ(EmpresaAtual().toInt(), 4);
}

TEST_F(SessionFixture, TranslationFileChoosesTheSecondLanguageClamped)
{
    const QString path = TDataModule_Library::translationFilePath();
    EXPECT_TRUE(path.startsWith(programDir.path()));

    module();
    EXPECT_FALSE(dataModule->cxLocalizer.isActive());   // no file: built-in texts
    dataModule.reset();

    writeFile(path, "[Portuguese]\nok=Sim\n[English]\nok=Yes\n");
    EXPECT_EQ(module().cxLocalizer.selectedLanguage(), 1);
    EXPECT_EQ(i18n::builtInText(QStringLiteral("ok"), QStringLiteral("OK")), QStringLiteral("Yes"));
    dataModule.reset();

    writeFile(path, "[Portuguese]\nok=Sim\n");
    EXPECT_EQ(module().cxLocalizer.selectedLanguage(), 0);
    EXPECT_EQ(i18n::builtInText(QStringLiteral("ok"), QStringLiteral("OK")), QStringLiteral("Sim"));
    dataModule.reset();

    writeFile(path, "ok=Sim\n[Portuguese\n");
    EXPECT_THROW(module(), i18n::TranslationFileError);
}
