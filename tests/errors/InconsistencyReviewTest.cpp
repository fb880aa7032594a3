// The accounting review form: its grid over the recorded inconsistencies, its captions, and
// the printed list read back from the PDF a user would get by printing to a file.
#include "ErrorsTestSupport.h"
#include "support/PdfText.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Query.h"
#include "platform/report/PrinterDevice.h"
#include "platform/ui/QueryTableModel.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

using errorstest::ErrorsFixture;

namespace {

// Records what the accounting leaves pending and moves it into the review table, as the error
// handler does before creating the form.
class ReviewFixture : public ErrorsFixture {
protected:
    void record(const QString& description)
    {
        recordInconsistency(++key, description);
        db::Query q;
        q.setText(QStringLiteral("BEGIN ZEPRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
        q.execute();
    }

    void TearDown() override
    {
        report::setPrintDialogHandler({});
        db::Query q;
        q.setText(QStringLiteral("delete from zepra_fis.inconsistencia_contabilizacao"));
        q.execute();
        ErrorsFixture::TearDown();
    }

    int key = 0;
};

// Words of a description long enough to need several lines, with an empty line in it.
const QString longDescription = QStringLiteral(
    "A nota fiscal de saída 1001 foi emitida para um cliente cuja conta contábil de receita não está "
    "cadastrada no plano de contas da empresa, de modo que o lançamento de contabilização on-line não "
    "pôde ser gerado.\n\nCadastre a conta de receita do grupo de clientes atacado e reprocesse a "
    "contabilização do período, conferindo também o centro de custo da filial emitente e o histórico "
    "padrão associado à operação fiscal 5101.");

TEST_F(ReviewFixture, ThePrintedListCarriesTheWholeDescriptionWrappedAndTheGridItsFirst250Characters)
{
    ASSERT_GT(longDescription.size(), 250);
    module().SetEmpresa(0);
    record(longDescription);
    record(QStringLiteral("Conta de estoque inexistente"));

    TF_ProcessarContabilizacaoInconsistencia form;
    EXPECT_EQ(form.empresaContabil(), QStringLiteral("<Todas>"));
    ASSERT_EQ(form.DS_Inconsistencia->rowCount(), 2);
    const QString inGrid = form.DS_Inconsistencia->data(form.DS_Inconsistencia->index(0, 5)).toString();
    EXPECT_EQ(inGrid, longDescription.left(250));
    EXPECT_EQ(form.footerTotal->text(), QStringLiteral("Total:2"));

    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("inconsistencias.pdf"));
    bool asked = false;
    report::setPrintDialogHandler([&](QPrinter& printer, const report::PrintOptions& options, int) {
        asked = true;
        EXPECT_TRUE(options.allowPrintToFile);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    form.B_Imprime->click();
    ASSERT_TRUE(asked);

    if (const QString shots = qEnvironmentVariable("R212_SHOTS"); !shots.isEmpty())
        QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("inconsistencias.pdf")));
    const QString text = testsupport::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("Relação Inconsistências Contabilização")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Empresa:\\s+<Todas>"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Período: ") + form.periodoContabil()));
    EXPECT_TRUE(text.contains(QStringLiteral("Zepra - Sistemas Corporativos - RB")));
    // Every word of the description, in order; the lines of the description column, several.
    QString rest = text;
    for (const QString& word : longDescription.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const qsizetype at = rest.indexOf(word);
        ASSERT_GE(at, 0) << word.toStdString();
        rest = rest.mid(at + word.size());
    }
    const qsizetype first = text.indexOf(QStringLiteral("A nota fiscal"));
    const qsizetype last = text.indexOf(QStringLiteral("operação fiscal 5101."));
    ASSERT_GE(first, 0);
    ASSERT_GT(last, first);
    const QString descriptionLines = text.mid(first, last - first);
    EXPECT_GE(descriptionLines.count(QLatin1Char('\n')), 6);   // wrapped, the empty line kept
    EXPECT_TRUE(descriptionLines.contains(QRegularExpression(QStringLiteral("gerado\\.\\n\\s*\\n"))));
}

TEST_F(ReviewFixture, TheGridColumnsKeepTheirDesignedWidthsInAWideWindow)
{
    module().SetEmpresa(0);
    record(QStringLiteral("Sem conta"));
    TF_ProcessarContabilizacaoInconsistencia form;
    form.resize(1200, 400);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QList<int> widths;
    for (int c = 0; c < 6; ++c)
        widths << form.cxGrid1->columnWidth(c);
    const int gridDefault = form.cxGrid1->horizontalHeader()->defaultSectionSize();
    EXPECT_EQ(widths, (QList<int>{76, 74, 69, 126, 146, gridDefault}));   // "Descrição" does not stretch
    form.close();
}

TEST_F(ReviewFixture, ThePeriodReadsTheServersDateTwiceSoMidnightShowsTwoDays)
{
    module().SetEmpresa(1);
    record(QStringLiteral("Sem conta"));
    int reads = 0;
    db::sqlite::ServerModel::instance().clock = [&] {
        return reads++ == 0 ? QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) : QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1));
    };
    TF_ProcessarContabilizacaoInconsistencia form;
    db::sqlite::ServerModel::instance().clock = nullptr;
    EXPECT_EQ(form.periodoContabil(), QStringLiteral("31/12/2026 a 01/01/2027"));
    EXPECT_EQ(form.empresaContabil(), QStringLiteral("FRIGORíFICO SãO JOãO DA SERRA LTDA."));
}

} // namespace
