// The spreadsheet exports of the print form, read back from the workbook files they write.
#include "PrintingTestSupport.h"
#include "WorkbookReader.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "printing/C_Print_Form5.h"
#include "printing/SpreadsheetExport.h"
#include "printing/SpreadsheetOpener.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printingtest;
using printing::SpreadsheetOpeners;
using printing::spreadsheetOpeners;

namespace {

class SpreadsheetExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=x"),
                            QStringLiteral("PASSWORD=x")});
        run("create table amostra (codigo varchar2(10), data_txt varchar2(10), quando date, peso number, "
            "nome varchar2(40))");
        run("insert into amostra values ('00123', '12/03/2024', to_date('12/03/2024 10:30', 'dd/mm/yyyy hh24:mi'), "
            "2.5, 'Picanha')");
        run("insert into amostra values ('7', 'x', to_date('13/03/2024', 'dd/mm/yyyy'), null, null)");
        run("insert into amostra values ('8', null, null, 4, 'Maminha')");
        savedOpeners = spreadsheetOpeners();
    }

    void TearDown() override { spreadsheetOpeners() = savedOpeners; }

    static void run(const char* sql)
    {
        db::Query q;
        q.setText(QString::fromUtf8(sql));
        q.execute();
    }

    db::Query& open(const QString& sql)
    {
        query.setText(sql);
        query.open();
        return query;
    }

    QString file(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    db::Database database{QStringLiteral("Data_Base")};
    db::Query query;
    TF_Print_Form5 form;
    Script script;   // any dialog not answered here fails the test
    SpreadsheetOpeners savedOpeners;
};

TEST_F(SpreadsheetExportTest, TypedByFieldTitlesAloneForNoRowsThenTypedValuesWithOneSheetMorePerExport)
{
    const QString path = file("export.xlsx");
    script.answer(ui::Answer::button(ui::Button::No)).answer(ui::Answer::button(ui::Button::No));
    form.exportar_excel2(open(QStringLiteral("select codigo, peso, quando, nome from amostra where 1 = 0")), path);
    QList<Sheet> book = readWorkbook(path);
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(book[0].name, QStringLiteral("Relatório"));
    EXPECT_EQ(book[0].cells, (QMap<QString, CellValue>{{"A1", text("CODIGO")}, {"B1", text("PESO")},
                                                       {"C1", text("QUANDO")}, {"D1", text("NOME")}}));
    EXPECT_TRUE(book[1].cells.isEmpty());

    // The same form again over the rows: "Relatório" holds only these, one empty sheet more.
    form.exportar_excel2(open(QStringLiteral("select codigo, peso, quando, nome from amostra order by codigo")), path);
    ASSERT_TRUE(archiveIntact(path));
    book = readWorkbook(path);
    ASSERT_EQ(book.size(), 3);
    EXPECT_EQ(book[0].name, QStringLiteral("Relatório"));
    EXPECT_TRUE(book[1].cells.isEmpty());
    EXPECT_TRUE(book[2].cells.isEmpty());
    const auto& cells = book[0].cells;
    EXPECT_EQ(cells.size(), 13);
    EXPECT_EQ(cells["A2"], text("00123"));   // a text field stays text
    EXPECT_EQ(cells["B2"], number(2.5));
    EXPECT_EQ(cells["C2"].kind, CellValue::Kind::Number);
    EXPECT_TRUE(cells["C2"].dateStyle);
    EXPECT_NEAR(cells["C2"].number, serial(2024, 3, 12) + 10.5 / 24, 1e-9);
    EXPECT_FALSE(cells.contains("B3"));       // null number: an empty cell, not 0
    EXPECT_FALSE(cells.contains("D3"));       // null text: an empty cell
    EXPECT_FALSE(cells.contains("C4"));       // null date: an empty cell, not the zero date
    EXPECT_EQ(form.XLS.fileName, path);
    EXPECT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown().back().caption, QStringLiteral(".:: Processo Concluído ::."));
    // Afterwards the query reads again from its first row.
    EXPECT_FALSE(query.eof());
    EXPECT_EQ(query.recNo(), 0);
    EXPECT_EQ(query.field(0).asString(), QStringLiteral("00123"));
}

TEST_F(SpreadsheetExportTest, RowsBeyondASheetContinueOnTheNextUnderTheTitles)
{
    printing::WorkbookComponent xls;
    const QString path = file("long.xlsx");
    run("insert into amostra values ('9', null, null, 9, 'Cupim')");
    run("insert into amostra values ('10', null, null, 10, 'Fraldinha')");
    printing::writeWorkbookTypedByField(open(QStringLiteral("select nome, peso from amostra order by peso")), path, xls,
                                        nullptr, 3);
    ASSERT_TRUE(archiveIntact(path));
    const QList<Sheet> book = readWorkbook(path);
    ASSERT_EQ(book.size(), 4);
    EXPECT_EQ(book[0].name, QStringLiteral("Relatório"));
    EXPECT_EQ(book[1].name, QStringLiteral("Relatório 2"));
    EXPECT_EQ(book[2].name, QStringLiteral("Relatório 3"));
    QStringList names;
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(book[s].cells["A1"], text("NOME"));
        for (int row = 2; row <= 3; ++row)
            if (book[s].cells.contains(QStringLiteral("A%1").arg(row)))
                names << book[s].cells[QStringLiteral("A%1").arg(row)].text;
    }
    // Oracle sorts the null weight last.
    EXPECT_EQ(names, (QStringList{"Picanha", "Maminha", "Cupim", "Fraldinha"}));
    EXPECT_FALSE(book[2].cells.contains("A2"));   // the null name of the fifth row, on the third sheet
    EXPECT_FALSE(book[2].cells.contains("B2"));   // and its null weight
    EXPECT_TRUE(book[3].cells.isEmpty());
}

TEST_F(SpreadsheetExportTest, TypedByTextNumbersAndDatesFromTheirTextsWidthsGrowingAndColumnsLimited)
{
    const QString path = file("texto.xlsx");
    script.answer(ui::Answer::button(ui::Button::Ok));
    form.exportar_excel(open(QStringLiteral("select codigo from amostra where 1 = 0")), path, 0);
    ASSERT_EQ(readWorkbook(path).size(), 1);
    EXPECT_TRUE(readWorkbook(path)[0].cells.isEmpty());   // no rows: not even the titles

    script.answer(ui::Answer::button(ui::Button::Yes)).answer(ui::Answer::button(ui::Button::Ok));   // replace it
    form.exportar_excel(open(QStringLiteral("select codigo, data_txt, quando, peso, nome from amostra order by peso")),
                        path, 3);
    const Sheet sheet = readWorkbook(path).value(0);
    EXPECT_EQ(sheet.cells["A2"], number(123));                          // 00123
    EXPECT_EQ(sheet.cells["B2"], number(serial(2024, 3, 12), true));    // 12/03/2024
    EXPECT_EQ(sheet.cells["C2"], text("12/03/2024 10:30:00"));         // a time of day: text
    EXPECT_FALSE(sheet.cells.contains("B3"));                           // null: written as the empty text
    EXPECT_EQ(sheet.cells["C4"], number(serial(2024, 3, 13), true));    // a date at midnight reads as a date
    EXPECT_EQ(sheet.cells["B4"], text("x"));
    EXPECT_FALSE(sheet.cells.contains("D1"));                           // three columns asked
    const std::vector<ui::ShownDialog>& shown = script.shown();
    ASSERT_EQ(shown.size(), 3u);   // two success messages around the overwrite question
    EXPECT_EQ(shown[1].text, QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(shown[2].text, QStringLiteral("Relatório exportado com sucesso"));
}

TEST_F(SpreadsheetExportTest, TypedByTextWidthsGrowByThreeForTitlesAndTenForValues)
{
    run("create table larguras (ordem number, descricao_ab varchar2(40))");
    run("insert into larguras values (0, 'curto')");
    run("insert into larguras values (1, 'vinte caracteres....')");
    run("insert into larguras values (2, 'vinte e cinco caracteres.')");
    run("insert into larguras values (3, 'trinta e um caracteres, contado')");
    run("insert into larguras values (4, 'trinta e um caracteres, contados')");
    const QString path = file("larguras.xlsx");
    struct Step {
        int rows;
        double width;
    } steps[] = {{0, 15}, {1, 30}, {2, 30}, {3, 41}, {4, 41}};   // 12-character title; values of 5, 20, 25, 31, 32
    for (const Step& s : steps) {
        SCOPED_TRACE(s.rows);
        QFile::remove(path);
        script.answer(ui::Answer::button(ui::Button::Ok));
        form.exportar_excel(open(QStringLiteral("select descricao_ab from larguras where ordem <= %1 order by ordem")
                                     .arg(s.rows)),
                            path, 0);
        EXPECT_EQ(readWorkbook(path).value(0).widths.value(0), s.width);
    }
}

TEST_F(SpreadsheetExportTest, NoToReplacingLeavesTheFileAndYesToOpeningWithoutOfficeOnlyWarns)
{
    const QString path = file("guardado.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    script.answer(ui::Answer::button(ui::Button::No));
    form.exportar_excel(open(QStringLiteral("select codigo from amostra")), path, 0);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));

    QStringList tried;
    spreadsheetOpeners().desktop = [&](const QString& p) {
        tried << "desktop:" + p;
        return false;
    };
    spreadsheetOpeners().office = [&](const QString& p) -> bool {
        tried << "office:" + p;
        throw std::runtime_error("no soffice");
    };
    script.answer(ui::Answer::button(ui::Button::Yes)).answer(ui::Answer::button(ui::Button::Ok));
    form.exportar_excel2(open(QStringLiteral("select codigo from amostra")), path);   // replaces without asking
    EXPECT_EQ(tried, (QStringList{"desktop:" + path, "office:" + path}));
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[2].caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(readWorkbook(path).value(0).cells["A2"], text("00123"));
}

TEST_F(SpreadsheetExportTest, AFailedWorkbookSaysOnlyThatTheFileCouldNotBeMade)
{
    script.answer(ui::Answer::button(ui::Button::Ok));
    form.exportar_excel2(open(QStringLiteral("select codigo from amostra")), file("no/such/folder/x.xlsx"));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                                     "programa: Office ou OpenOffice."));
}

} // namespace
