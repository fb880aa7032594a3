// The PDF file device as a stream: pages written as they are made, on one thread or two, the
// late page count, bookmarks and metadata, read back with qpdf and poppler.
#include "ReportTestSupport.h"
#include "platform/report/Generator.h"
#include "platform/report/LateText.h"
#include "platform/report/Outline.h"
#include "platform/report/PageStream.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace report {
namespace {

// Rows of another reader until `failAt`, then the database's error.
class FailingReader : public DataReader {
public:
    // Keeps a reference to the wrapped reader, which must outlive this one; field names and values
    // come straight from it.
    FailingReader(DataReader& rows, int failAt) : rows_(rows), failAt_(failAt) {}
    QStringList fieldNames() const override { return rows_.fieldNames(); }
    void rewind() override
    {
        // Zeroing the call count before rewinding gives every pass over the rows the same
        // allowance of failAt_ calls.
        read_ = 0;
        rows_.rewind();
    }
    bool next() override
    {
        // Counts every call, the one that would return false included; with failAt_ 500 the first
        // 500 calls reach the wrapped reader and the 501st throws before reading.
        if (++read_ > failAt_)
            throw ReportError("ORA-03113: end-of-file on communication channel");
        return rows_.next();
    }
    QVariant value(int field) const override { return rows_.value(field); }

private:
    DataReader& rows_;
    int failAt_;
    int read_ = 0;
};

// A missing or unreadable file yields an empty array instead of an error, which the tests then
// catch with isEmpty or a size comparison.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own temporary directory and a report on the sample rows with fixed format
// settings and print time, sent to the PDF file device; write() prints into that directory and
// pages() rebuilds the pages in memory as the expected result.
class PdfStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        report.setPipeline(&rows);
        report.setFormatSettings(test::brazilian());
        // A fixed print time keeps repeated prints comparable byte for byte and gives the metadata
        // test a known creation time.
        report.setPrintedAt(test::printedAt());
        report.setDeviceType("PDFFile");
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, bool parallel)
    {
        // Parallelism and file name are set on every call because one test may print the same
        // report more than once.
        report.setParallel(parallel);
        report.setTextFileName(path(name));
        report.print();
        return path(name);
    }
    std::vector<PagePtr> pages()
    {
        // A separate Generator over the same layout, rows and settings gives the page count and
        // outline to check the printed file against.
        Generator generator(report.layout(), &rows, {test::brazilian(), test::printedAt()});
        return generator.run();
    }

    QTemporaryDir dir;
    MemoryReader rows = test::sampleRows(40, 17);   // lots break across pages
    Report report{test::sampleLayout()};
};

TEST_F(PdfStream, TwoThreadsWriteTheSameBytesAsOne)
{
    const QByteArray one = contents(write("one.pdf", false));
    const QByteArray two = contents(write("two.pdf", true));
    // More than eight pages make sure the two-thread run has many pages to hand over, not one or
    // two.
    ASSERT_GT(pages().size(), 8u);
    ASSERT_FALSE(one.isEmpty());
    EXPECT_EQ(one.size(), two.size());
    EXPECT_TRUE(one == two) << "the files differ";
}

TEST_F(PdfStream, KeepsNoPageOnceWritten)
{
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel);
        Generator generator(report.layout(), &rows, {test::brazilian(), test::printedAt()});
        PdfDevice pdf(path("stream.pdf"), {});
        // Weak pointers watch the pages without owning them, so expired() tells whether anything
        // still holds a page.
        std::vector<std::weak_ptr<const Page>> written;
        streamPages(generator, parallel, [&](const PagePtr& page) {
            pdf.addPage(*page);
            written.emplace_back(page);
        });
        // The check comes after finish(), when the file is complete; by then no page may still be
        // held by the device, the generator or the streaming code.
        pdf.finish();
        ASSERT_GT(written.size(), 8u);
        for (const auto& page : written)
            EXPECT_TRUE(page.expired());
        EXPECT_TRUE(generator.pages().empty());
    }
}

TEST_F(PdfStream, AnErrorWhileMakingPagesStopsTheFileAndLeavesNoFile)
{
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel);
        FailingReader failing(rows, 500);
        // The failing reader wraps the fixture's rows, so the data is the same and only the
        // failure is new; the test relies on the reading going past 500 calls.
        report.setPipeline(&failing);
        report.setParallel(parallel);
        report.setTextFileName(path("failed.pdf"));
        try {
            report.print();
            FAIL() << "the reader's error must reach the caller";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().startsWith("ORA-03113")) << e.what();
        }
        // The half-written file is removed, not left behind with the pages made before the error.
        EXPECT_FALSE(QFile::exists(path("failed.pdf")));
    }
}

TEST_F(PdfStream, BookmarksNameEachGroupUnderItsPage)
{
    const QString file = write("outline.pdf", true);
    // qpdf's JSON version 2, limited to the outlines key and written to standard output as the
    // dash asks.
    const QString json = test::runTool("qpdf", {"--json=2", "--json-key=outlines", file, "-"});
    const QJsonArray roots = QJsonDocument::fromJson(json.toUtf8()).object().value("outlines").toArray();
    const std::vector<OutlineNode> expected = buildOutline(pages());
    ASSERT_EQ(roots.size(), static_cast<qsizetype>(expected.size())) << json.left(400).toStdString();
    int groups = 0;
    for (qsizetype p = 0; p < roots.size(); ++p) {
        const QJsonObject page = roots[p].toObject();
        const OutlineNode& want = expected[static_cast<size_t>(p)];
        EXPECT_EQ(page.value("title").toString(), want.text);
        // destpageposfrom1 is the 1-based position of the page the bookmark opens.
        EXPECT_EQ(page.value("destpageposfrom1").toInt(), want.page);
        const QJsonArray kids = page.value("kids").toArray();
        ASSERT_EQ(kids.size(), static_cast<qsizetype>(want.children.size())) << want.text.toStdString();
        for (qsizetype k = 0; k < kids.size(); ++k) {
            EXPECT_EQ(kids[k].toObject().value("title").toString(), want.children[static_cast<size_t>(k)].text);
            // Each group bookmark must open the same page as its parent entry.
            EXPECT_EQ(kids[k].toObject().value("destpageposfrom1").toInt(), want.page);
            ++groups;
        }
    }
    // Counts the child bookmarks across all roots; the sample data must give 40 of them.
    EXPECT_EQ(groups, 40);
}

TEST_F(PdfStream, MetadataNamesTheReportAndWhenItWasPrinted)
{
    report.layout().title = "Controle de Amostras Produção";
    report.layout().creator = "R212";
    // -isodates makes pdfinfo print dates in ISO 8601, so the creation time can be matched as
    // plain text.
    const QString info = test::runTool("pdfinfo", {"-isodates", write("info.pdf", true)});
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Controle de Amostras Produção\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+R212\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("CreationDate:\\s+2024-03-05T14:07:09"))) << info.toStdString();
}

TEST_F(PdfStream, ThePageCountShowsOnEveryPageOnceKnown)
{
    const QString file = write("count.pdf", true);
    const int count = static_cast<int>(pages().size());
    for (int n : {1, count / 2, count}) {
        const QString text = test::runTool("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), file, "-"});
        // \b keeps a page number from matching inside a longer one: for 12 pages, page 1 looks for
        // 1/12 and does not accept 11/12.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1/%2\\b").arg(n).arg(count))))
            << n << text.toStdString();
    }
}

// The page-number text in its 14.3 mm box at 7 points (a report footer's), and in a wide one.
TEST(LateTextFit, StaysInsideItsBoxAtAnyPageCount)
{
    TextMetrics metrics;
    struct Case {
        double boxWidth;
        int page, count;
        QString text;
        bool fullSize;
    };
    // The expected texts show the n/m form in 14.3 boxes, the worded form in 40.0 boxes, and the
    // worded page alone when the count is 0.
    const Case cases[] = {
        {14.3, 1, 1, "1/1", true},
        {14.3, 87, 342, "87/342", true},
        {14.3, 9999, 9999, "9999/9999", true},
        {14.3, 12345, 99999, "12345/99999", false},
        {14.3, 99999, 99999, "99999/99999", false},
        {40.0, 3, 120, "Página 3 de 120", true},
        {40.0, 99999, 99999, "Página 99999 de 99999", true},
        {14.3, 5, 0, "Página 5", true},   // count not known yet, on screen
        {2.0, 123, 456, "123/456", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A right-aligned 7-point item whose text is filled in late with the page of pages; only
        // the box width changes between cases.
        TextItem item{QRectF(183.4, 0.5, c.boxWidth, 2.5), {}, FontStyle{"Arial", 7.0}, Qt::black, Qt::AlignRight,
                      LateText::PageOfPages};
        // The measuring callback always uses the item's own 7-point font, whatever size
        // fitLateText settles on.
        const FittedText fitted = fitLateText(item, c.page, c.count, [&](const QString& t) { return metrics.width(item.font, t); });
        EXPECT_EQ(fitted.text, c.text);
        EXPECT_EQ(fitted.pointSize == 7.0, c.fullSize) << fitted.pointSize;
        FontStyle drawn = item.font;
        drawn.pointSize = fitted.pointSize;
        // Measured again at the size actually chosen; 0.001 allows for rounding in the width.
        EXPECT_LE(metrics.width(drawn, fitted.text), c.boxWidth + 0.001);
        // The bool becomes 0 or 1: boxes wider than 10 may not shrink to 6 points or less, while
        // the 2.0 box only needs a positive size.
        EXPECT_GT(fitted.pointSize, 6.0 * (c.boxWidth > 10));
    }
}

} // namespace
} // namespace report
