// Missing values on their way into a workbook: through both exports of the print form, a null
// of any type is an empty cell (never a 0, never the zero date that reads as 30/12/1899), as
// openpyxl and LibreOffice Calc read the files back.
#include "PrintingTestSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "printing/C_Print_Form5.h"
#include "support/WorkbookCells.h"
#include <QDir>
#include <QTemporaryDir>
#include "support/TestPaths.h"
#include <gtest/gtest.h>

using namespace printingtest;

namespace {

// The columns of the sample after ORDEM (never null, so that a row of nulls is a row), one per
// type the exports tell apart; row 2 holds a value in each, row 3 a null in each.
struct Column {
    const char* name;
    const char* declared;
    const char* value;
};

const Column kColumns[] = {
    {"CODIGO", "varchar2(10)", "'00123'"},
    {"PESO", "number(12,3)", "2.5"},
    {"CAIXA", "number(5)", "17"},
    {"COLETA", "date", "to_date('12/03/2024', 'dd/mm/yyyy')"},
    {"PESAGEM", "date", "to_date('12/03/2024 10:30', 'dd/mm/yyyy hh24:mi')"},
    {"OBS", "clob", "'coletada'"},
};

class MissingValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=x"),
                            QStringLiteral("PASSWORD=x")});
        QStringList declared, values, nulls;
        for (const Column& c : kColumns) {
            declared << QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.declared));
            values << QLatin1String(c.value);
            nulls << QStringLiteral("null");
        }
        run(QStringLiteral("create table amostra (ordem number, %1)").arg(declared.join(QStringLiteral(", "))));
        run(QStringLiteral("insert into amostra values (1, %1)").arg(values.join(QStringLiteral(", "))));
        run(QStringLiteral("insert into amostra values (2, %1)").arg(nulls.join(QStringLiteral(", "))));
    }

    static void run(const QString& sql)
    {
        db::Query q;
        q.setText(sql);
        q.execute();
    }

    db::Query& rows()
    {
        QStringList names{QStringLiteral("ORDEM")};
        for (const Column& c : kColumns)
            names << QLatin1String(c.name);
        query.close();
        query.setText(QStringLiteral("select %1 from amostra order by ordem").arg(names.join(QStringLiteral(", "))));
        query.open();
        return query;
    }

    // The workbooks of both exports: typed by field (the export dialog's) and typed by text.
    QStringList exportBoth()
    {
        const QString byField = QDir(dir.path()).filePath(QStringLiteral("por_campo.xlsx"));
        const QString byText = QDir(dir.path()).filePath(QStringLiteral("por_texto.xlsx"));
        script.answer(ui::Answer::button(ui::Button::No));   // not opened afterwards
        form.exportar_excel2(rows(), byField);
        script.answer(ui::Answer::button(ui::Button::Ok));
        form.exportar_excel(rows(), byText, 0);
        return {byField, byText};
    }

    QTemporaryDir dir;
    db::Database database{QStringLiteral("Data_Base")};
    db::Query query;
    TF_Print_Form5 form;
    Script script;
};

TEST_F(MissingValuesTest, OpenpyxlReadsEveryNullAsAnEmptyCellAndEveryValueAsWritten)
{
    const QStringList files = exportBoth();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QMap<QString, QString> cells = testsupport::workbookCells(file);
        ASSERT_FALSE(cells.contains(QStringLiteral("error"))) << cells.value(QStringLiteral("error")).toStdString();
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            const QString column = QChar(u'B' + c);
            SCOPED_TRACE(kColumns[c].name);
            EXPECT_EQ(cells.value(column + QLatin1Char('1')), QStringLiteral("'%1'").arg(QLatin1String(kColumns[c].name)));
            EXPECT_TRUE(cells.contains(column + QLatin1Char('2'))) << "the row with values";
            EXPECT_FALSE(cells.contains(column + QLatin1Char('3'))) << cells.value(column + QLatin1Char('3')).toStdString();
        }
    }
    // The typed-by-field export keeps each type: the values are not lost on the way either.
    const QMap<QString, QString> cells = testsupport::workbookCells(files[0]);
    EXPECT_EQ(cells.value(QStringLiteral("C2")), QStringLiteral("2.5\tGeneral"));
    EXPECT_EQ(cells.value(QStringLiteral("D2")), QStringLiteral("17\tGeneral"));
    EXPECT_TRUE(cells.value(QStringLiteral("E2")).startsWith(QStringLiteral("datetime.datetime(2024, 3, 12, 0, 0)")));
    EXPECT_TRUE(cells.value(QStringLiteral("F2")).startsWith(QStringLiteral("datetime.datetime(2024, 3, 12, 10, 30)")));
}

TEST_F(MissingValuesTest, LibreOfficeCalcReadsEveryNullAsAnEmptyCell)
{
    if (!testsupport::calcInstalled()) {
        ASSERT_FALSE(testsupport::underCi()) << "LibreOffice (soffice) is not installed: scripts/install-deps";
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    QString error;
    const QList<QList<QStringList>> sheets = testsupport::calcSheets(exportBoth(), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(sheets.size(), 2);
    for (const QList<QStringList>& records : sheets) {
        ASSERT_EQ(records.size(), 3);
        EXPECT_EQ(records[2].value(0), QStringLiteral("2"));
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            SCOPED_TRACE(kColumns[c].name);
            EXPECT_EQ(records[0].value(c + 1), QLatin1String(kColumns[c].name));
            EXPECT_FALSE(records[1].value(c + 1).isEmpty());
            EXPECT_EQ(records[2].value(c + 1), QString()) << "a null read as a value";
        }
    }
}

} // namespace
