#include "ServerTestDatabase.h"
#include "platform/db/CivilTime.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "server/ErrorCatalogue.h"
#include <gtest/gtest.h>

using server_test::day;
using server_test::demoSettings;
using server_test::ServerTestDatabase;

namespace {

QVariant scalar(db::Database& d, const QString& sql)
{
    db::Query q(d.databaseName());
    q.setText(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).asVariant();
}

void execute(db::Database& d, const QString& sql)
{
    db::Query q(d.databaseName());
    q.setText(sql);
    q.execute();
}

QString catalogueText(int code)
{
    for (const auto& e : server::errorCatalogue())
        if (e.code == code)
            return e.message;
    return {};
}

class StoredObjects : public ::testing::Test {
protected:
    ServerTestDatabase t;
};

TEST_F(StoredObjects, CurrentCompanyIsTheSessionsOwn)
{
    auto a = t.connectAsModule(7);
    auto b = t.connect(demoSettings().userName, demoSettings().password);
    db::Query role(b->databaseName());   // the role, as every log-in of the suite enables it; no company
    role.setText(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + demoSettings().rolePassword);
    role.execute();
    const QString get = QStringLiteral("select ZEPRA.PKG_ZEPRA.Get_Empresa EMPRESA from dual");

    EXPECT_EQ(scalar(*a, get).toInt(), 7);
    EXPECT_TRUE(scalar(*b, get).isNull());   // a session that set none has none

    db::Query set(b->databaseName());
    set.setText(QStringLiteral("BEGIN ZEPRA.PKG_ZEPRA.SET_EMPRESA(:empresa); END;"));
    set.setFloat(QStringLiteral("empresa"), 2.0);
    set.execute();
    EXPECT_EQ(scalar(*b, get).toInt(), 2);
    EXPECT_EQ(scalar(*a, get).toInt(), 7);

    // Written without parentheses, inside a condition, as the module reads the logo.
    t.insert(QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (?1, ?2, ?3)"),
             {2, QStringLiteral("Carnes Araçá"), QByteArray("BM-two")});
    t.insert(QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (?1, ?2, ?3)"),
             {7, QStringLiteral("Sete"), QByteArray("BM-seven")});
    db::Query logo(b->databaseName());
    logo.addLine(QStringLiteral("SELECT LOGOTIPO FROM ZEPRA_FIS.EMPRESA"));
    logo.addLine(QStringLiteral(" WHERE CODIGO_EMPRESA = ZEPRA.PKG_ZEPRA.GET_EMPRESA"));
    logo.open();
    ASSERT_FALSE(logo.isEmpty());
    EXPECT_EQ(logo.fieldByName(QStringLiteral("LOGOTIPO")).asVariant().toByteArray(), QByteArray("BM-two"));
}

TEST_F(StoredObjects, NlsParametersMakeDayMonthYearTextsCompareAsDates)
{
    t.insert(QStringLiteral("INSERT INTO zepra_pcp.linha_producao VALUES (1, 1, 'L', 1, 'D')"), {});
    t.insert(QStringLiteral("INSERT INTO zepra_pcp.tabela_pcp VALUES (?1, 1, 1, ?2, ?3)"),
             {10, QStringLiteral("março"), day(QDate(2024, 3, 1))});
    t.insert(QStringLiteral("INSERT INTO zepra_pcp.tabela_pcp VALUES (?1, 1, 1, ?2, ?3)"),
             {20, QStringLiteral("janeiro"), day(QDate(2024, 1, 3))});
    const QString sql = QStringLiteral(
        "select id_tabela_pcp from zepra_pcp.tabela_pcp where data_programacao  between '01/03/2024'  and '31/03/2024' ");
    const QString toDate = QStringLiteral("select to_date('03/01/2024') d from dual");

    // The server's own default reads neither text as day/month/year.
    auto plain = t.connect(demoSettings().userName, demoSettings().password);
    bool found = false;
    try {
        found = !scalar(*plain, sql).isNull();
    } catch (const db::DbError&) {
        // Oracle refuses the text outright; either way no March order is found.
    }
    EXPECT_FALSE(found);
    EXPECT_THROW(scalar(*plain, toDate), db::DbError);

    auto module = t.connectAsModule();
    EXPECT_EQ(scalar(*module, sql).toInt(), 10);
    EXPECT_EQ(scalar(*module, toDate).toDateTime(), db::civilDateTime(QDate(2024, 1, 3), QTime(0, 0)));
}

TEST_F(StoredObjects, CompanyPermissionFollowsTheUsersCompanies)
{
    const auto& s = demoSettings();
    struct Case {
        QString user;
        QString password;
        int company;
        int expected;
    } cases[] = {
        {s.userName, s.password, 1, 1},           {s.userName, s.password, 4, 1},
        {s.userName, s.password, 5, 0},           {s.restrictedUserName, s.restrictedPassword, 1, 1},
        {s.restrictedUserName, s.restrictedPassword, 2, 0}, {s.restrictedUserName, s.restrictedPassword, 3, 1},
        {s.restrictedUserName, s.restrictedPassword, 4, 0},
    };
    for (const auto& c : cases) {
        auto d = t.connect(c.user, c.password);
        db::Query q(d->databaseName());
        q.setText(QStringLiteral("select ZEPRA.PERMISSAO_EMPRESA( :e) p from dual"));
        q.setFloat(QStringLiteral("e"), c.company);
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("P")).asInteger(), c.expected) << c.user.toStdString() << " " << c.company;
    }
}

TEST_F(StoredObjects, ErrorMessageComesFromTheCatalogueOrTheCleanedText)
{
    auto d = t.connectAsModule();
    // A real server error of the engine: a single-value subquery that finds two rows.
    t.insert(QStringLiteral("INSERT INTO zepra_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'A'), (2, 'B')"), {});
    QString engineError;
    try {
        scalar(*d, QStringLiteral("select (select codigo_empresa from zepra_fis.empresa) x from dual"));
    } catch (const db::DbError& e) {
        engineError = e.message();
    }
    ASSERT_TRUE(engineError.startsWith(QStringLiteral("ORA-01427"))) << engineError.toStdString();

    struct Case {
        QString technical;
        QString expected;
    } cases[] = {
        {engineError, catalogueText(1427)},
        {QStringLiteral("ORA-02292: integrity constraint (ZEPRA_PCP.FK) violated - child record found"),
         catalogueText(2292)},
        {QStringLiteral("ORA-20001: Ordem de produção encerrada\nORA-06512: at line 1"),
         QStringLiteral("Ordem de produção encerrada")},
        {QStringLiteral("Falha de comunicação"), QStringLiteral("Falha de comunicação")},
    };
    db::Query q(d->databaseName());
    q.setText(QStringLiteral("select zepra.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    for (const auto& c : cases) {
        ASSERT_FALSE(c.expected.isEmpty());
        q.close();
        q.setString(QStringLiteral("1"), c.technical);
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("mensagem")).asString(), c.expected) << c.technical.toStdString();
    }
}

class Inconsistencies : public StoredObjects {
protected:
    void record(db::Database& d, int company, const QDate& date, const QString& kind, const QString& text)
    {
        db::Query q(d.databaseName());
        q.setText(QStringLiteral("BEGIN ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia("
                                 ":e, :d, :c, :k, :doc, :t); END;"));
        q.setFloat(QStringLiteral("e"), company);
        q.setDate(QStringLiteral("d"), db::civilDateTime(date, QTime(0, 0)));
        q.setFloat(QStringLiteral("c"), 4711);
        q.setString(QStringLiteral("k"), kind);
        q.setString(QStringLiteral("doc"), QStringLiteral("NF 123"));
        q.setString(QStringLiteral("t"), text);
        q.execute();
    }

    static int recorded(db::Database& d)
    {
        return scalar(d, QStringLiteral("select count(*) n from zepra_fis.inconsistencia_contabilizacao")).toInt();
    }

    // The module's own statements, as it joins their lines.
    const QString write = QStringLiteral("BEGIN  ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    const QString reset = QStringLiteral("BEGIN  ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                         "  DELETE ZEPRA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
};

TEST_F(Inconsistencies, RecordsTheSessionsPendingOnesForReview)
{
    auto a = t.connectAsModule();
    auto b = t.connectAsModule();
    const QString longText = QString(300, QLatin1Char('x'));
    record(*a, 1, QDate(2024, 3, 2), QStringLiteral("Venda"), longText);
    record(*a, 1, QDate(2024, 3, 1), QStringLiteral("Compra"), QStringLiteral("Conta contábil não parametrizada"));
    record(*b, 2, QDate(2024, 3, 1), QStringLiteral("Frete"), QStringLiteral("de outra sessão"));

    EXPECT_EQ(recorded(*a), 0);   // pending until recorded
    execute(*a, write);
    execute(*a, write);           // recording twice does not duplicate
    EXPECT_EQ(recorded(*a), 2);

    db::Query q(a->databaseName());
    for (const char* line : {"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                             "  from zepra_fis.inconsistencia_contabilizacao i", "order by i.data,",
                             "         i.especie", " "})
        q.addLine(QString::fromUtf8(line));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("ESPECIE")).asString(), QStringLiteral("Compra"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA")).asDateTime(), db::civilDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("CHAVE")).asInteger(), 4711);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DOCUMENTO")).asString(), QStringLiteral("NF 123"));
    q.next();
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_ERRO")).asString(), longText);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO")).asString(), longText.left(250));
    q.next();
    EXPECT_TRUE(q.eof());
    q.close();

    // The other session's pending row is still its own.
    execute(*b, write);
    EXPECT_EQ(recorded(*a), 3);
}

TEST_F(Inconsistencies, ResetForgetsPendingAndClearsTheTable)
{
    auto a = t.connectAsModule();
    record(*a, 1, QDate(2024, 3, 1), QStringLiteral("Venda"), QStringLiteral("primeira"));
    execute(*a, write);
    record(*a, 1, QDate(2024, 3, 1), QStringLiteral("Venda"), QStringLiteral("ainda pendente"));
    execute(*a, reset);
    EXPECT_EQ(recorded(*a), 0);
    execute(*a, write);
    EXPECT_EQ(recorded(*a), 0);
}

TEST_F(Inconsistencies, RefusesAnIncompleteInconsistency)
{
    auto a = t.connectAsModule();
    try {
        record(*a, 1, QDate(2024, 3, 1), QStringLiteral("Venda"), QString());
        FAIL() << "recorded without a description";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-01400"))) << e.message().toStdString();
    }
    execute(*a, write);
    EXPECT_EQ(recorded(*a), 0);
}

TEST_F(StoredObjects, LotNumberFunctionTakesDatesAndNumbers)
{
    auto d = t.connectAsModule();
    db::Query q(d->databaseName());
    q.setText(QStringLiteral("select zepra_pcp.pkg_lote_separacao.ETIQUETA_LOTE(:d, '10101', :s, :f) n from dual"));
    struct Case {
        QDateTime date;
        double sequence;
        double format;
        QString expected;
    } cases[] = {
        {db::civilDateTime(QDate(2024, 3, 15), QTime(17, 30)), 7, 4, QStringLiteral("10101/15032024/0007")},
        {db::civilDateTime(QDate(2024, 3, 15), QTime(0, 0)), 12, 2, QStringLiteral("150324/012")},
        {db::civilDateTime(QDate(2024, 3, 15), QTime(0, 0)), 12, 1, QStringLiteral("L240315-0012")},
    };
    for (const auto& c : cases) {
        q.close();
        q.setDate(QStringLiteral("d"), c.date);
        q.setFloat(QStringLiteral("s"), c.sequence);
        q.setFloat(QStringLiteral("f"), c.format);
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asString(), c.expected);
    }
    q.close();
    q.setNull(QStringLiteral("d"), db::ParamType::Date);
    q.open();
    EXPECT_TRUE(q.fieldByName(QStringLiteral("N")).isNull());
}

} // namespace
