// The export dialog of a report window, driven through its buttons and keys: the file it
// writes for each format and path, and what it asks and says.
#include "PreviewSampleReport.h"
#include "PrintingTestSupport.h"
#include "WorkbookReader.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "printing/C_Print_Form5.h"
#include "printing/C_RelatorioExportar.h"
#include "support/PdfText.h"
#include "support/WorkbookCells.h"
#include "support/Shots.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace printingtest;

namespace {

class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.path());   // a relative path lands here
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=x"),
                            QStringLiteral("PASSWORD=x")});
        db::Query create;
        create.setText(QStringLiteral("create table corte (codigo number, nome varchar2(20))"));
        create.execute();
        create.setText(QStringLiteral("insert into corte values (1, 'Picanha')"));
        create.execute();
    }

    void TearDown() override { QDir::setCurrent(previousFolder); }

    // Opens the dialog as a report window does and runs `script` in it, then closes it by Esc.
    void withDialog(const std::function<void(TF_RelatorioExportar&)>& script,
                    const QString& sql = QStringLiteral("select codigo, nome from corte"))
    {
        query.setText(sql);
        query.open();
        bool ran = false;
        // Polled: creating the dialog already runs the event loop once, before it shows.
        QTimer poll;
        poll.setInterval(10);
        int waited = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TF_RelatorioExportar*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow()) {
                if (++waited > 2000) {
                    poll.stop();
                    ADD_FAILURE() << "the export dialog did not show";
                    if (dialog)
                        dialog->close();
                }
                return;
            }
            poll.stop();
            ran = true;
            script(*dialog);
            QTest::keyClick(dialog->caminho, Qt::Key_Escape);
        });
        poll.start();
        form.exportar_relatorio(query, sample.report(), 0);
        EXPECT_TRUE(ran);
        EXPECT_EQ(F_RelatorioExportar, nullptr);
        EXPECT_EQ(F_Print_Form5, nullptr);
    }

    static void save(TF_RelatorioExportar& d, int format, const QString& path)
    {
        d.cxComboFormaExportar->setCurrentIndex(format);
        d.caminho->setFocus();
        d.caminho->setText(path);
        QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
    }

    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    QString previousFolder;
    db::Database database{QStringLiteral("Data_Base")};
    db::Query query;
    SampleReport sample{1};
    TF_Print_Form5 form;
    Script script;
};

TEST_F(ExportDialogTest, AnEmptyPathIsRefusedForEitherFormatWithTheFocusOnThePath)
{
    const QString message = QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
    script.answer(ui::Answer::button(ui::Button::Ok)).answer(ui::Answer::button(ui::Button::Ok));
    withDialog([&](TF_RelatorioExportar& d) {
        EXPECT_EQ(d.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Exportar"));
        testsupport::keepShot(&d, QStringLiteral("export-dialog"));
        for (int format : {0, 1}) {
            d.cxComboFormaExportar->setFocus();
            d.cxComboFormaExportar->setCurrentIndex(format);
            QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
            EXPECT_TRUE(d.caminho->hasFocus());
        }
    });
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, message);
    EXPECT_EQ(script.shown()[1].text, message);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ExportDialogTest, TheSpreadsheetGoesUnderThePathAsTypedAndThePdfGetsPdfAppended)
{
    // Excel: "Deseja visualizar?" No, twice; PDF: the success message, twice.
    script.answer(ui::Answer::button(ui::Button::No)).answer(ui::Answer::button(ui::Button::No));
    script.answer(ui::Answer::button(ui::Button::Ok)).answer(ui::Answer::button(ui::Button::Ok));
    withDialog([&](TF_RelatorioExportar& d) {
        save(d, 0, file(QStringLiteral("cortes")));
        save(d, 0, QStringLiteral("   "));   // blanks are a name like any other
        save(d, 1, file(QStringLiteral("vendas")));
        save(d, 1, file(QStringLiteral("resumo.pdf")));
        EXPECT_TRUE(d.isVisible());   // the dialog stays for further exports
    });
    EXPECT_EQ(readWorkbook(file(QStringLiteral("cortes"))).value(0).cells.value("B2"), text("Picanha"));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("   "))));
    EXPECT_TRUE(testsupport::pdfText(file(QStringLiteral("vendas.pdf"))).contains(QStringLiteral("Página 1 de 1")));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("resumo.pdf.pdf"))));
    EXPECT_EQ(sample.report().deviceType(), QStringLiteral("PDFFile"));
}

// A query of five rowsets (the embedded engine fetches 20 rows at a time) saved twice: both files
// hold every row, and the report's query still reads from its first row.
TEST_F(ExportDialogTest, TwoSpreadsheetsOfOneQueryAreBothCompleteAndTheQueryReadsAfterwards)
{
    db::Query fill;
    fill.setText(QStringLiteral("insert into corte values (:codigo, :nome)"));
    for (int codigo = 2; codigo <= 100; ++codigo) {
        fill.setFloat(QStringLiteral("codigo"), codigo);
        fill.setString(QStringLiteral("nome"), QStringLiteral("Corte %1").arg(codigo));
        fill.execute();
    }
    script.answer(ui::Answer::button(ui::Button::No)).answer(ui::Answer::button(ui::Button::No));
    withDialog([&](TF_RelatorioExportar& d) {
        save(d, 0, file(QStringLiteral("primeira.xlsx")));
        save(d, 0, file(QStringLiteral("segunda.xlsx")));
    }, QStringLiteral("select codigo, nome from corte order by codigo"));
    ASSERT_EQ(script.shown().size(), 2u);
    for (const ui::ShownDialog& shown : script.shown())
        EXPECT_EQ(shown.caption, QStringLiteral(".:: Processo Concluído ::."));   // no "Erro ao Gerar Arquivo!"

    for (const char* name : {"primeira.xlsx", "segunda.xlsx"}) {
        SCOPED_TRACE(name);
        const QMap<QString, QString> cells = testsupport::workbookCells(file(QLatin1String(name)));
        ASSERT_FALSE(cells.contains(QStringLiteral("error"))) << cells.value(QStringLiteral("error")).toStdString();
        EXPECT_EQ(cells.value(QStringLiteral("A1")), QStringLiteral("'CODIGO'"));
        int complete = 0;
        for (int codigo = 1; codigo <= 100; ++codigo)
            complete += cells.value(QStringLiteral("A%1").arg(codigo + 1)) == QStringLiteral("%1\tGeneral").arg(codigo);
        EXPECT_EQ(complete, 100);
        EXPECT_EQ(cells.value(QStringLiteral("B101")), QStringLiteral("'Corte 100'"));
        EXPECT_FALSE(cells.contains(QStringLiteral("A102")));
    }

    ASSERT_TRUE(query.isOpen());
    EXPECT_EQ(query.recNo(), 0);
    QStringList codes;
    for (query.first(); !query.eof(); query.next())
        codes << query.field(0).asString();
    EXPECT_EQ(codes.size(), 100);
    EXPECT_EQ(codes.value(0), QStringLiteral("1"));
    EXPECT_EQ(codes.value(99), QStringLiteral("100"));
}

TEST_F(ExportDialogTest, ReplacingAPdfIsAskedAndNoKeepsTheOldFile)
{
    const QString pdf = file(QStringLiteral("vendas.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    script.answer(ui::Answer::button(ui::Button::No));
    withDialog([&](TF_RelatorioExportar& d) { save(d, 1, file(QStringLiteral("vendas"))); });
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"));
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

TEST_F(ExportDialogTest, TheFolderButtonFillsThePathFromTheSaveDialog)
{
    script.answer(ui::Answer::file(file(QStringLiteral("escolhido.xlsx")))).answer(ui::Answer::cancel());
    withDialog([&](TF_RelatorioExportar& d) {
        QTest::mouseClick(d.b_arquivo, Qt::LeftButton);
        EXPECT_EQ(d.caminho->text(), file(QStringLiteral("escolhido.xlsx")));
        QTest::mouseClick(d.b_arquivo, Qt::LeftButton);   // cancelled: the path stays
        EXPECT_EQ(d.caminho->text(), file(QStringLiteral("escolhido.xlsx")));
    });
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].file.defaultExtension, QStringLiteral("xlsx"));
    EXPECT_FALSE(script.shown()[0].file.confirmOverwrite);
}

} // namespace
