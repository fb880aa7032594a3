// Texts and numbers that readers are known to get wrong, written to workbooks and read back by
// readers that are not ours: openpyxl, and LibreOffice Calc (required under CI). Each text comes
// back exactly (in Calc, as it can hold it), or cut to a cell's limit with notice; every part
// stays well-formed XML.
#include "PrintingTestSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/xlsx/StreamWorkbook.h"
#include "printing/C_Print_Form5.h"
#include "support/WorkbookCells.h"
#include <QDir>
#include <QTemporaryDir>
#include "support/TestPaths.h"
#include <gtest/gtest.h>

using namespace printingtest;

namespace {

constexpr int kLimit = xlsx::StreamWorkbook::kMaxText;

struct HostileText {
    const char* name;
    QString text;
    QString readBack;              // what a reader gives back: the text, or its cut
    bool storable = true;          // the database keeps it (UTF-8 has no lone surrogate)
};

std::vector<HostileText> hostileTexts()
{
    const QString emoji = QStringLiteral("boi \U0001F402 ok \U0001F44D\U0001F3FD");
    const QString long40k = QString(39990, QLatin1Char('x')) + QStringLiteral("fim\r\n_x0041_");
    const QString splitEmoji = QString(kLimit - 1, QLatin1Char('y')) + QStringLiteral("\U0001F402 depois");
    std::vector<HostileText> texts = {
        {"carriage return", QStringLiteral("antes\rdepois"), {}},
        {"CR LF", QStringLiteral("linha 1\r\nlinha 2\r\n"), {}},
        {"only a carriage return", QStringLiteral("\r"), {}},
        {"line feed and tab", QStringLiteral("a\nb\tc"), {}},
        {"escape look-alike", QStringLiteral("_x0041_"), {}},
        {"escaped escape look-alike", QStringLiteral("_x005F_x0041_ e _x00e9_"), {}},
        {"U+FFFE", QString(QChar(0xFFFE)) + QStringLiteral("meio") + QChar(0xFFFE), {}},
        {"U+FFFF", QStringLiteral("a") + QChar(0xFFFF) + QStringLiteral("b"), {}},
        {"lone surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00), {}, false},
        {"control characters", QStringLiteral("\x01\x02 esc\x1b fim\x1f del\x7f"), {}},
        {"emoji", emoji, {}},
        {"leading zeros", QStringLiteral("00123"), {}},
        {"formula", QStringLiteral("=SUM(1,2)"), {}},
        {"markup", QStringLiteral("<b>&amp; \"aspas\" 'simples'</b>"), {}},
        {"blanks around", QStringLiteral("  meio  "), {}},
        {"40,000 characters", long40k, long40k.left(kLimit)},
        {"a cut inside an emoji", splitEmoji, splitEmoji.left(kLimit - 1)},
    };
    for (HostileText& t : texts)
        if (t.readBack.isNull())
            t.readBack = t.text;
    return texts;
}

// Where two lists of texts differ, shortly.
QString firstDifference(const QStringList& read, const QStringList& expected, const std::vector<HostileText>& texts)
{
    if (read.size() != expected.size())
        return QStringLiteral("%1 texts read, %2 expected").arg(read.size()).arg(expected.size());
    for (qsizetype i = 0; i < read.size(); ++i)
        if (read[i] != expected[i])
            return QStringLiteral("%1: read %2 characters, expected %3; first at %4")
                .arg(QLatin1String(texts[size_t(i)].name))
                .arg(read[i].size())
                .arg(expected[i].size())
                .arg(std::mismatch(read[i].begin(), read[i].end(), expected[i].begin(), expected[i].end()).first
                     - read[i].begin());
    return {};
}

class WorkbookTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }

    // Column A as openpyxl reads it, against `expected`.
    static void expectOpenpyxlReads(const QString& path, const std::vector<HostileText>& texts,
                                    const QStringList& expected)
    {
        QString error;
        const QStringList read = testsupport::workbookTexts(path, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(firstDifference(read, expected, texts), QString());
    }

    // Column A as LibreOffice Calc reads it, against `expected` as Calc can hold it (a CR LF
    // one line break). CSV in UTF-8 cannot carry a lone surrogate: such rows are left to openpyxl.
    static void expectCalcReads(const QList<QStringList>& records, std::vector<HostileText> texts, QStringList expected)
    {
        QStringList read;
        for (const QStringList& record : records)
            read << record.value(0);
        for (QString& text : expected)
            text = testsupport::asCalcHoldsIt(text);
        for (qsizetype i = qsizetype(texts.size()) - 1; i >= 0; --i)
            if (!texts[size_t(i)].storable && i < read.size()) {
                read.removeAt(i);
                expected.removeAt(i);
                texts.erase(texts.begin() + i);
            }
        EXPECT_EQ(firstDifference(read, expected, texts), QString());
    }

    // The hostile texts down column A of one sheet; answers the texts a reader should give back.
    QStringList writeHostileWorkbook(const QString& path, int& cut)
    {
        QStringList expected;
        xlsx::StreamWorkbook book(path);
        const int sheet = book.addSheet(QStringLiteral("Textos"));
        const std::vector<HostileText> texts = hostileTexts();
        for (size_t row = 0; row < texts.size(); ++row) {
            book.writeText(sheet, int(row), 0, texts[row].text);
            expected << texts[row].readBack;
        }
        book.save();
        cut = book.cutTexts();
        return expected;
    }

    QTemporaryDir dir;
};

TEST_F(WorkbookTextsTest, OpenpyxlReadsEveryTextExactlyOrCutAtTheCellLimitAndCounted)
{
    const QString path = file("hostil.xlsx");
    int cut = 0;
    const QStringList expected = writeHostileWorkbook(path, cut);
    EXPECT_EQ(cut, 2);
    expectOpenpyxlReads(path, hostileTexts(), expected);
}

TEST_F(WorkbookTextsTest, WholeNumbersAreWrittenAsIntegersAndFractionsAsTheShortestText)
{
    const QString path = file("numeros.xlsx");
    const double values[] = {100000, -3, 1e20, 123456789012345, 2.5, 0.1, -0.0, 1e-7};
    {
        xlsx::StreamWorkbook book(path);
        const int sheet = book.addSheet();
        int row = 0;
        for (double v : values)
            book.writeNumber(sheet, row++, 0, v);
        book.save();
    }
    const QMap<QString, QString> cells = testsupport::workbookCells(path);
    ASSERT_FALSE(cells.contains(QStringLiteral("error"))) << cells.value(QStringLiteral("error")).toStdString();
    // openpyxl reads an integer as int and anything else (1e+05 too) as float.
    const QStringList expected = {"100000", "-3", "100000000000000000000", "123456789012345", "2.5", "0.1", "0", "1e-07"};
    for (int row = 0; row < expected.size(); ++row)
        EXPECT_EQ(cells.value(QStringLiteral("A%1").arg(row + 1)), expected[row] + QStringLiteral("\tGeneral"));
}

// The same texts from the database through the print form's export: exact, the long ones cut and
// the completion message saying how many.
class ExportedTextsTest : public WorkbookTextsTest {
protected:
    void SetUp() override
    {
        WorkbookTextsTest::SetUp();
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=x"),
                            QStringLiteral("PASSWORD=x")});
        db::Query q;
        q.setText(QStringLiteral("create table texto (ordem number, valor clob)"));
        q.execute();
    }

    // The texts stored in order, then exported through the print form (the completion
    // question answered No); the stored texts read back first: the database gives back what it
    // was given.
    void exportTexts(const std::vector<HostileText>& texts, const QString& path)
    {
        db::Query insert;
        insert.setText(QStringLiteral("insert into texto values (:ordem, :valor)"));
        for (size_t i = 0; i < texts.size(); ++i) {
            insert.setFloat(QStringLiteral("ordem"), double(i));
            insert.setString(QStringLiteral("valor"), texts[i].text);
            insert.execute();
        }
        db::Query rows;
        rows.setText(QStringLiteral("select valor from texto order by ordem"));
        rows.open();
        script.answer(ui::Answer::button(ui::Button::No));
        form.exportar_excel2(rows, path);
        QStringList stored;
        for (rows.first(); !rows.eof(); rows.next())
            stored << rows.field(0).asString();
        for (size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(stored.value(qsizetype(i)), texts[i].text) << texts[i].name;
    }

    db::Database database{QStringLiteral("Data_Base")};
    TF_Print_Form5 form;
    Script script;
};

// The texts the export writes, and those read back: the storable hostile texts under the title.
struct ExportedTexts {
    std::vector<HostileText> texts;
    QStringList expected;
};

ExportedTexts storableTextsUnderTheTitle()
{
    ExportedTexts out;
    for (const HostileText& t : hostileTexts())
        if (t.storable)
            out.texts.push_back(t);
    out.expected << QStringLiteral("VALOR");
    for (const HostileText& t : out.texts)
        out.expected << t.readBack;
    return out;
}

TEST_F(ExportedTextsTest, TheExportWritesEveryStoredTextExactlyAndNamesTheCutOnes)
{
    ExportedTexts exported = storableTextsUnderTheTitle();
    const QString path = file("exportado.xlsx");
    exportTexts(exported.texts, path);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("Exportação concluída! \n2 texto(s) com mais de 32.767 caracteres, o limite de uma célula, "
                             "foram cortados.\nDeseja visualizar a planilha?"));
    exported.texts.insert(exported.texts.begin(), HostileText{"title", QStringLiteral("VALOR"), QStringLiteral("VALOR")});
    expectOpenpyxlReads(path, exported.texts, exported.expected);
}

// LibreOffice is slow to start: the written and the exported workbooks go through one run.
TEST_F(ExportedTextsTest, LibreOfficeCalcReadsTheWrittenAndTheExportedTextsAsItCanHoldThem)
{
    if (!testsupport::calcInstalled()) {
        ASSERT_FALSE(testsupport::underCi()) << "LibreOffice (soffice) is not installed: scripts/install-deps";
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    const QString written = file("hostil.xlsx");
    int cut = 0;
    const QStringList writtenExpected = writeHostileWorkbook(written, cut);
    ExportedTexts exported = storableTextsUnderTheTitle();
    const QString path = file("exportado.xlsx");
    exportTexts(exported.texts, path);
    exported.texts.insert(exported.texts.begin(), HostileText{"title", QStringLiteral("VALOR"), QStringLiteral("VALOR")});

    QString error;
    const QList<QList<QStringList>> sheets = testsupport::calcSheets({written, path}, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(sheets.size(), 2);
    {
        SCOPED_TRACE("written");
        expectCalcReads(sheets[0], hostileTexts(), writtenExpected);
    }
    {
        SCOPED_TRACE("exported");
        expectCalcReads(sheets[1], exported.texts, exported.expected);
    }
}

} // namespace
