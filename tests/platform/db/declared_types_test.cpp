// Values stored by INSERT and UPDATE take their columns' declared types, as Oracle stores them
// (SQL Language Reference, "Data Types": NUMBER "If a value exceeds the precision, then Oracle
// returns an error. If a value exceeds the scale, then Oracle rounds it."; CHAR "Oracle
// blank-pads the value to column length"; a text longer than its column is ORA-12899, its width
// in bytes, or in characters for a column of character length semantics).
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class DeclaredTypesTest : public OracleCaseTest {
protected:
    void SetUp() override
    {
        OracleCaseTest::SetUp();
        exec(QStringLiteral("create table zepra.lote (id number(4), codigo varchar2(10), sigla char(3),"
                            " apelido nvarchar2(6), peso number(10,3), centena number(7,-2), qtd integer,"
                            " grande number(18), coleta date)"));
        exec(QStringLiteral("create table zepra.origem (id number, texto varchar2(40), valor number)"));
        exec(QStringLiteral("insert into zepra.origem values (1, 'curto', 7456123.89)"));
        exec(QStringLiteral("insert into zepra.origem values (2, 'um texto longo demais para o lote', 1.5)"));
    }

    QString count() { return show(rows(QStringLiteral("select count(*) from zepra.lote"))); }
};

// The "Storage of Scale and Precision" examples of the NUMBER data type, and the text widths.
const OracleCase kInserts[] = {
    {"insert into zepra.lote (id, peso, centena, qtd) values (1, 7456123.89, 7456123.89, 7456123.89)", ""},
    {"insert into zepra.lote (id, peso) values (2, 1.23456)", ""},
    {"insert into zepra.lote (id, peso, qtd) values (3, -2.0005, -2.5)", ""},
    {"insert into zepra.lote (id) values (12345)",
     "ORA-01438: value larger than specified precision allowed for this column"},
    {"insert into zepra.lote (id) values (9999.5)", "ORA-01438"},
    {"insert into zepra.lote (id, centena) values (4, 1234567890)", "ORA-01438"},
    {"insert into zepra.lote (id, peso) values (4, 12345678.9)", "ORA-01438"},
    {"insert into zepra.lote (id, codigo) values (4, 'ABCDEFGHIJK')",
     "ORA-12899: value too large for column \"ZEPRA\".\"LOTE\".\"CODIGO\" (actual: 11, maximum: 10)"},
    // Ten characters, twelve bytes: VARCHAR2(10) counts bytes.
    {"insert into zepra.lote (id, codigo) values (4, 'Produção01')",
     "ORA-12899: value too large for column \"ZEPRA\".\"LOTE\".\"CODIGO\" (actual: 12, maximum: 10)"},
    // NVARCHAR2(6) counts characters: five fit, eight do not.
    {"insert into zepra.lote (id, apelido) values (4, 'Ração')", ""},
    {"insert into zepra.lote (id, apelido) values (5, 'Produção')",
     "ORA-12899: value too large for column \"ZEPRA\".\"LOTE\".\"APELIDO\" (actual: 8, maximum: 6)"},
    {"insert into zepra.lote (id, sigla) values (5, 'ABCD')",
     "ORA-12899: value too large for column \"ZEPRA\".\"LOTE\".\"SIGLA\" (actual: 4, maximum: 3)"},
    {"insert into zepra.lote (id, sigla, codigo) values (5, 'A', 1234567890)", ""},
    // A number stored as text is written as Oracle writes it, and its width is that text's.
    {"insert into zepra.lote (id, codigo) values (6, 12345678901)", "ORA-12899"},
    {"insert into zepra.lote (id, codigo, sigla) values (6, 0.5, '')", ""},
    // Whole numbers keep every digit, beyond what a double holds.
    {"insert into zepra.lote (id, grande) values (7, 123456789012345678)", ""},
    {"insert into zepra.lote (id, grande) values (8, 1234567890123456789)", "ORA-01438"},
    // Without a column list: every column of the table, in order.
    {"insert into zepra.lote values (9, 'SEM LISTA', 'B', null, 0.0004, 149, 0.5, null, null)", ""},
    {"insert into zepra.lote values (10, 'SEM LISTA LONGA', 'B', null, 0, 0, 0, null, null)", "ORA-12899"},
};

TEST_F(DeclaredTypesTest, InsertedValuesAreRoundedPaddedOrRefusedAsTheirColumnsDeclare)
{
    expectOracle(kInserts);
    expectOracle(std::vector<OracleCase>{
        {"select id, peso, centena, qtd, codigo, '[' || sigla || ']', length(sigla), apelido,"
         " grande - 123456789012345600 from zepra.lote"
         " order by id",
         "1|7456123.89|7456100|7456124|NULL|[]|NULL|NULL|NULL;"
         "2|1.235|NULL|NULL|NULL|[]|NULL|NULL|NULL;"
         "3|-2.001|NULL|-3|NULL|[]|NULL|NULL|NULL;"
         "4|NULL|NULL|NULL|NULL|[]|NULL|Ração|NULL;"
         "5|NULL|NULL|NULL|1234567890|[A  ]|3|NULL|NULL;"
         "6|NULL|NULL|NULL|.5|[]|NULL|NULL|NULL;"
         "7|NULL|NULL|NULL|NULL|[]|NULL|NULL|78;"
         "9|0|100|1|SEM LISTA|[B  ]|3|NULL|NULL"},
        // A CHAR value compares equal to the text it was stored from, blank-padded.
        {"select id from zepra.lote where sigla = 'A'", "5"},
        {"select id from zepra.lote where 'B  ' = sigla order by id", "9"},
        {"select id from zepra.lote where sigla in ('B', 'A ') order by id", "5;9"},
    });
}

TEST_F(DeclaredTypesTest, UpdatedValuesAndBindsAreFittedTheSameWay)
{
    exec(QStringLiteral("insert into zepra.lote (id, codigo, peso) values (1, 'L1', 2)"));
    expectOracle(std::vector<OracleCase>{
        {"update zepra.lote set peso = peso / 3, sigla = 'X' where id = 1", ""},
        {"update zepra.lote l set l.codigo = l.codigo || '-000000001' where id = 1",
         "ORA-12899: value too large for column \"ZEPRA\".\"LOTE\".\"CODIGO\" (actual: 12, maximum: 10)"},
        {"update zepra.lote set qtd = 1e40 where id = 1", "ORA-01438"},
        {"update zepra.lote x set lote.codigo = 'L2' where id = 1", "ORA-00904: \"LOTE.CODIGO\": invalid identifier"},
        {"update zepra.lote set zepra.lote.sigla = 'X' where id = 1", ""},
        {"select codigo, peso, sigla from zepra.lote", "L1|0.667|X  "},
    });
    // A bound text is measured as it arrives; a bound number is rounded.
    const std::vector<db::BindValue> binds = {
        {QStringLiteral("c"), db::ParamType::String, QStringLiteral("ABCDEFGHIJKLMN")},
        {QStringLiteral("p"), db::ParamType::Float, 3.14159},
    };
    EXPECT_TRUE(errorOf([&] { exec(QStringLiteral("update zepra.lote set codigo = :c where id = 1"), binds); })
                    .startsWith(QLatin1String("ORA-12899")));
    exec(QStringLiteral("update zepra.lote set peso = :p where id = 1"), binds);
    EXPECT_EQ(show(rows(QStringLiteral("select codigo, peso from zepra.lote"))), QStringLiteral("L1|3.142"));
}

TEST_F(DeclaredTypesTest, InsertedQueriesAreFittedRowByRowAndRefusedWhole)
{
    expectOracle(std::vector<OracleCase>{
        {"insert into zepra.lote (id, peso, centena) select id, valor, valor from zepra.origem where id = 1", ""},
        {"insert into zepra.lote (id, codigo) select 10 + id, texto from zepra.origem order by id",
         "ORA-12899: value too large for column \"ZEPRA\".\"LOTE\".\"CODIGO\" (actual: 33, maximum: 10)"},
        {"insert into zepra.lote (id, codigo) select 20, 'A' from dual union all select 21, 'B' from dual", ""},
        {"insert into zepra.lote (id, codigo, peso) select * from zepra.origem where id = 1", ""},
        {"insert into zepra.lote (id, codigo) select * from zepra.origem", "ORA-00913: too many values"},
        {"insert into zepra.lote (id, codigo, peso) select id, texto from zepra.origem", "ORA-00947: not enough values"},
        {"select id, codigo, peso, centena from zepra.lote order by id, codigo",
         "1|curto|7456123.89|NULL;1|NULL|7456123.89|7456100;20|A|NULL|NULL;21|B|NULL|NULL"},
    });
    // The refused INSERT ... SELECT stored neither of its rows, the first one that fitted included.
    EXPECT_EQ(show(rows(QStringLiteral("select count(*) from zepra.lote where id > 10 and id < 20"))), QStringLiteral("0"));
}

// A DATE column holds a date within the years Oracle holds; a bound text of no declared type is
// read by the session's date format (DD-MON-RR until the session sets another).
TEST_F(DeclaredTypesTest, DateColumnsHoldDatesOnly)
{
    const auto bind = [](const char* text) {
        return std::vector<db::BindValue>{{QStringLiteral("d"), db::ParamType::Unknown, QString::fromUtf8(text)}};
    };
    exec(QStringLiteral("insert into zepra.lote (id, coleta) values (1, :d)"), bind("05-FEB-24"));
    EXPECT_TRUE(errorOf([&] { exec(QStringLiteral("insert into zepra.lote (id, coleta) values (2, :d)"), bind("31-FEB-24")); })
                    .startsWith(QLatin1String("ORA-01839")));
    EXPECT_TRUE(errorOf([&] { exec(QStringLiteral("insert into zepra.lote (id, coleta) values (3, :d)"), bind("lote 7")); })
                    .startsWith(QLatin1String("ORA-018")));
    expectOracle(std::vector<OracleCase>{
        {"insert into zepra.lote (id, coleta) values (4, to_date('31/12/9999 23:59:59', 'DD/MM/YYYY HH24:MI:SS'))", ""},
        {"update zepra.lote set coleta = coleta + 1 where id = 4", "ORA-01841"},
        {"insert into zepra.lote (id, coleta) select 6, coleta + 1 from zepra.lote where id = 4", "ORA-01841"},
        {"insert into zepra.lote (id, coleta) values (5, 5)", "ORA-00932"},
        {"select id, coleta from zepra.lote order by id", "1|2024-02-05 00:00:00;4|9999-12-31 23:59:59"},
    });
}

} // namespace
