// R212 on the demo plant's data, written to PDF and read back with poppler.
#include "../R212TestSupport.h"
#include "ReportDatabase.h"
#include "reports/r212/R212Report.h"
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace r212test;

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(DemoPdf, PagesTextsAndEmbeddedFontsReadBack)
{
    auto database = openReportDatabase();
    const DemoRange range = busiestDemoLine();
    ASSERT_GT(range.line, 0);
    r212::ReportParameters p;
    p.dataInicial = range.from;
    p.dataFinal = range.to;
    p.idLinhaProducao = range.line;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r212.pdf"));
    r212::R212Report report;
    report.ppRelatorio.setFormatSettings(formatsFor(Separator::Comma));
    r212::ReportOutput output;
    output.deviceType = QStringLiteral("PDFFile");
    output.fileName = file;
    ASSERT_TRUE(report.run(p, output));
    if (const QByteArray keep = qgetenv("R212_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(file, QString::fromLocal8Bit(keep));

    // The same run's pages, for what the file must hold.
    const auto pages = report.ppRelatorio.createGenerator()->run();
    ASSERT_FALSE(pages.empty());
    const int count = static_cast<int>(pages.size());
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(count)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))) << info.toStdString();

    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        const QString text = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
                                  QStringLiteral("-layout"), file, QStringLiteral("-")});
        for (const QString& expected : {QStringLiteral("Controle de Amostras Produção"), QStringLiteral("Linha Produção:"),
                                        QStringLiteral("Sorteados sem Apontamento Coleta"), QStringLiteral("Data Apontamento Coleta"),
                                        QStringLiteral("TERVALIA Software"), QStringLiteral("R212")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        // The page text in the short form that fits its 14.3 mm box.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1/%2\\b").arg(n).arg(count)))) << text.toStdString();
        // Every lot that starts on the page, by its printed number.
        for (const report::TextItem* t : texts(*pages[static_cast<size_t>(n - 1)])) {
            if (t->font.pointSize == 9 && t->box.left() > kMargin + 13.0 && t->box.left() < kMargin + 14.0) {
                EXPECT_TRUE(text.contains(t->text)) << t->text.toStdString();
            }
        }
        if (n == count) {
            EXPECT_TRUE(text.contains(QStringLiteral("TOTAL")));
        }
    }

    const QString fonts = run(QStringLiteral("pdffonts"), {file});
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty()) << fonts.toStdString();
    for (const QString& row : rows) {
        EXPECT_TRUE(row.contains(QStringLiteral("Liberation")) || row.contains(QStringLiteral("Arial"))) << row.toStdString();
        // Columns: name, type, encoding, emb, sub, uni, object, id.
        const QStringList cells = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(cells.size(), 7);
        EXPECT_EQ(cells[cells.size() - 5], QStringLiteral("yes")) << row.toStdString();   // embedded
    }
    // Qt embeds only the glyphs it uses without the subset name prefix, so the
    // subset shows in the size: each whole face is about 400 KB.
    EXPECT_LT(QFileInfo(file).size(), 200 * 1024) << fonts.toStdString();
}
