// The helper routines over the test plant's database.
#include "SessionFixture.h"
#include "platform/db/CivilTime.h"
#include "platform/db/DbError.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "session/U_ZEPRA.h"

namespace {

void run(const QString& sql)
{
    db::Query q;
    q.setText(sql);
    q.execute();
}

} // namespace

TEST(NomeEmpresaTest, ZeroOrLessIsAllCompaniesWithoutAQuery)
{
    // No database object exists here, so any query would fail.
    ASSERT_EQ(db::Database::find(QStringLiteral("Data_Base")), nullptr);
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-1), QStringLiteral("<Todas>"));
    EXPECT_THROW(NomeEmpresa(1), db::DbError);
}

TEST_F(SessionFixture, NomeEmpresaCapitalisesAsciiLettersOnly)
{
    module();
    EXPECT_EQ(NomeEmpresa(1), QStringLiteral("FRIGORíFICO SãO JOãO DA SERRA LTDA."));
    EXPECT_EQ(NomeEmpresa(999), QString());
}

TEST_F(SessionFixture, LogotipoEmpresaNeverRaises)
{
    module().SetEmpresa(1);
    EXPECT_FALSE(LogotipoEmpresa().isNull());
    module().SetEmpresa(3);   // a company without a logo
    EXPECT_TRUE(LogotipoEmpresa().isNull());
    module().SetEmpresa(999);   // no such company
    EXPECT_TRUE(LogotipoEmpresa().isNull());

    run(QStringLiteral("insert into zepra_fis.empresa (codigo_empresa, razao_social, logotipo) "
                       "values (77, 'Logo quebrado', hextoraw('424D0000'))"));
    module().SetEmpresa(77);
    EXPECT_TRUE(LogotipoEmpresa().isNull());
    run(QStringLiteral("delete from zepra_fis.empresa where codigo_empresa = 77"));

    module().Database1.close();
    module().setRolePassword(QStringLiteral("NOT_THE_ROLE_PASSWORD"));   // the log-in fails
    EXPECT_TRUE(LogotipoEmpresa().isNull());
}

TEST_F(SessionFixture, BuscaValorBindsTheKeyAndAddsTheCondition)
{
    module();
    run(QStringLiteral("create table zepra.busca_teste (codigo varchar2(10), descricao varchar2(30), ativo number)"));
    run(QStringLiteral("insert into zepra.busca_teste values ('12', 'doze', 1)"));
    run(QStringLiteral("insert into zepra.busca_teste values ('12', 'doze de novo', 0)"));
    run(QStringLiteral("insert into zepra.busca_teste values ('7', 'sete', 0)"));
    run(QStringLiteral("insert into zepra.busca_teste values ('O''Hara', 'apóstrofo', 1)"));

    const QString table = QStringLiteral("zepra.busca_teste");
    EXPECT_EQ(BuscaValor(table, QStringLiteral("descricao"), QStringLiteral("codigo"), QString(), 12.0).toString(),
              QStringLiteral("doze"));   // a float 12 is bound as "12"; several rows: the first
    EXPECT_EQ(BuscaValor(table, QStringLiteral("descricao"), QStringLiteral("codigo"), QStringLiteral("ativo = 0 "),
                         QStringLiteral("12")).toString(),
              QStringLiteral("doze de novo"));
    EXPECT_TRUE(BuscaValor(table, QStringLiteral("descricao"), QStringLiteral("codigo"), QStringLiteral("ativo = 1"),
                           7).isNull());
    EXPECT_EQ(BuscaValor(table, QStringLiteral("descricao"), QStringLiteral("codigo"), QString(),
                         QStringLiteral("O'Hara")).toString(),
              QStringLiteral("apóstrofo"));   // typed text never becomes SQL
    EXPECT_TRUE(BuscaValor(table, QStringLiteral("descricao"), QStringLiteral("codigo"), QString(), QVariant()).isNull());
    EXPECT_THROW(BuscaValor(table, QStringLiteral("descricao"), QStringLiteral("codigo"), QStringLiteral("ativo ="), 7),
                 db::DbError);
    run(QStringLiteral("drop table zepra.busca_teste"));
}

TEST_F(SessionFixture, BuscaValorWritesDateKeysInTheModulesDateFormat)
{
    module();
    db::FormatSettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    run(QStringLiteral("create table zepra.busca_data (chave varchar2(20), descricao varchar2(30))"));
    run(QStringLiteral("insert into zepra.busca_data values ('05/03/2026', 'dia')"));
    run(QStringLiteral("insert into zepra.busca_data values ('05/03/2026 14:07:09', 'dia e hora')"));
    const struct {
        QVariant key;
        const char* found;   // nullptr: no row has that text
    } cases[] = {
        {QDate(2026, 3, 5), "dia"},
        {db::civilDateTime(QDate(2026, 3, 5), QTime(0, 0)), "dia"},          // midnight: the date alone
        {db::civilDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)), "dia e hora"},
        {QDate(2026, 5, 3), nullptr},                               // day and month never swap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        const QVariant found = BuscaValor(QStringLiteral("zepra.busca_data"), QStringLiteral("descricao"),
                                          QStringLiteral("chave"), QString(), c.key);
        if (c.found)
            EXPECT_EQ(found.toString(), QString::fromUtf8(c.found));
        else
            EXPECT_TRUE(found.isNull()) << found.toString().toStdString();
    }
    run(QStringLiteral("drop table zepra.busca_data"));
}

TEST_F(SessionFixture, ParametrosSessaoTakesThePrefixedRowsInOrderAndDeletesThem)
{
    module();
    run(QStringLiteral("delete from zepra.zepra_session"));
    run(QStringLiteral("insert into zepra.zepra_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 2)"));
    run(QStringLiteral("insert into zepra.zepra_session (name, c_value, n_value) values ('*BDE*USER NAME', 'abc', 1)"));
    run(QStringLiteral("insert into zepra.zepra_session (name, c_value, n_value) values ('*BDE*X*BDE*Y', 'a=b', 3)"));
    run(QStringLiteral("insert into zepra.zepra_session (name, c_value, n_value) values ('*BDE*EMPTY', null, 4)"));
    run(QStringLiteral("insert into zepra.zepra_session (name, c_value, n_value) values ('*bde*LOWER', 'x', 0)"));

    EXPECT_EQ(ParametrosSessao(),
              QStringLiteral("USER NAME=abc\r\nLANGUAGE=3\r\nXY=a=b\r\nEMPTY=\r\n"));
    db::Query q;
    q.setText(QStringLiteral("select name from zepra.zepra_session"));
    q.open();
    ASSERT_FALSE(q.isEmpty());
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("*bde*LOWER"));
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(ParametrosSessao(), QString());
    run(QStringLiteral("delete from zepra.zepra_session"));
}

TEST_F(SessionFixture, DataServidorReadsTheServersClock)
{
    auto& model = db::sqlite::ServerModel::instance();
    const QDateTime fixed = db::civilDateTime(QDate(2026, 3, 5), QTime(23, 59, 58));
    model.clock = [fixed] { return fixed; };
    module();
    EXPECT_EQ(DataServidor(), fixed);
    model.clock = nullptr;
}
