// The file and printer devices, read back through poppler as a user would see them.
#include "ReportTestSupport.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace report {
namespace {

// Each test prints the sample layout with Brazilian separators and checks the output through
// command-line PDF tools called by runTool; a missing tool gives empty text and the checks fail.
class Devices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Takes the address of the member reader. rows is declared before report, so it is built
        // first and destroyed after it.
        report.setPipeline(&rows);
        report.setFormatSettings(test::brazilian());
    }
    // The print dialog handler is global, so it is cleared to keep one test's lambda, capturing
    // that test's locals, out of the next test.
    void TearDown() override { setPrintDialogHandler({}); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Word boxes of a PDF, "word" -> (xMin, yMin) in points, first occurrence.
    static std::map<QString, QPointF> wordPositions(const QString& file)
    {
        const QString html = test::runTool("pdftotext", {"-bbox", file, "-"});
        std::map<QString, QPointF> out;
        static const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // emplace leaves an existing key untouched, which is how a repeated word keeps its
            // first position.
            out.emplace(m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
        }
        return out;
    }

    QTemporaryDir dir;
    MemoryReader rows = test::sampleRows(6, 20);   // two pages
    Report report{test::sampleLayout()};
};

TEST_F(Devices, PdfFileKeepsTheTextsAsText)
{
    report.setDeviceType("PDFFile");
    report.setTextFileName(path("report.pdf"));
    ASSERT_TRUE(report.print());

    // -layout keeps columns apart, so neighbouring values on a line do not run together.
    const QString text = test::runTool("pdftotext", {"-layout", path("report.pdf"), "-"});
    // Lot 1 holds 20 rows of 1010 plus 0.125 per sequence number.
    for (const char* expected : {"Controle de Amostras", "Lote:", "L0001", "1.010,125", "20.226,250", "TOTAL",
                                 "Sequência"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The page texts, in the short form that fits their 14.3 mm box.
    for (const char* pageText : {R"(\b1/2\b)", R"(\b2/2\b)"})
        EXPECT_TRUE(text.contains(QRegularExpression(pageText))) << pageText;
    // The footer's print time in day/month/year form with seconds; any actual time matches.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(Emissão\s+\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")));
    EXPECT_TRUE(test::runTool("pdfinfo", {path("report.pdf")}).contains(QRegularExpression("Pages:\\s+2\\b")));
}

TEST_F(Devices, PdfFileEmbedsEachFontOnceAsASubset)
{
    report.setDeviceType("PDFFile");
    report.setTextFileName(path("fonts.pdf"));
    report.print();
    // mid(2) drops the two heading lines pdffonts prints before the font rows.
    const QStringList lines = test::runTool("pdffonts", {path("fonts.pdf")}).split('\n', Qt::SkipEmptyParts).mid(2);
    // Regular and bold Liberation Sans, standing in for Arial, each once for both pages.
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    QStringList faces;
    for (const QString& line : lines) {
        const QString name = line.simplified().section(' ', 0, 0);
        // A subset font's name carries a tag and '+' before the face name; only the part after '+'
        // is kept for the comparison.
        faces << (name.contains('+') ? name.section('+', 1) : name);
        // Columns: name, type, encoding, embedded, subset, unicode map, object.
        EXPECT_TRUE(line.contains(QRegularExpression("Identity-H\\s+yes\\s+(yes|no)\\s+yes"))) << line.toStdString();
    }
    faces.sort();
    EXPECT_EQ(faces, (QStringList{"LiberationSans", "LiberationSans-Bold"}));
    // Only the glyphs used travel: the two whole faces alone are over 700 KB.
    EXPECT_LT(QFileInfo(path("fonts.pdf")).size(), 200 * 1024);
}

TEST_F(Devices, PdfFileCompressesAnImageAndEmbedsItOnceForAllPages)
{
    QImage logo(1200, 500, QImage::Format_RGB32);
    // Colours vary with position, so the image is not one flat colour and compression has real
    // work to do.
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    report.layout().pageHeader.add({"logo", QRectF(0.3, 0.3, 42.1, 11), Picture{logo, true, true, false}});
    report.setDeviceType("PDFFile");
    report.setTextFileName(path("logo.pdf"));
    report.print();

    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    const QStringList lines = test::runTool("pdfimages", {"-list", path("logo.pdf")}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    const QStringList first = lines[0].simplified().split(' ');
    const QStringList second = lines[1].simplified().split(' ');
    ASSERT_GE(first.size(), 16);
    // Column 3 is the width: the image is stored at its full 1200 pixels.
    EXPECT_EQ(first[3], "1200");
    // Column 10 is the object number; the same number on both pages means one image object drawn
    // twice.
    EXPECT_EQ(first[10], second[10]) << "the same image object on both pages";
    // Column 15 is the ratio with a trailing '%', removed by chopped(1); below 50 means the data
    // is stored compressed.
    EXPECT_LT(first[15].chopped(1).toDouble(), 50.0) << "compressed: " << lines[0].toStdString();
}

TEST_F(Devices, PdfFileNeedsAName)
{
    report.setDeviceType("PDFFile");
    // A name of blanks only counts as no name.
    report.setTextFileName("  ");
    EXPECT_THROW(report.print(), ReportError);
}

TEST_F(Devices, AnUnwritablePdfFileIsAClearErrorAndLeavesNothingBehind)
{
    report.setDeviceType("PDFFile");
    // The folder does not exist, so opening the file fails. The error must name the path, and no
    // partial file may remain.
    report.setTextFileName(path("missing-folder/report.pdf"));
    try {
        report.print();
        FAIL() << "writing into a missing folder must fail";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("missing-folder/report.pdf")) << e.what();
    }
    EXPECT_FALSE(QFile::exists(path("missing-folder/report.pdf")));
}

TEST_F(Devices, PrinterAsksTheDialogAndPrintsTheChosenPagesToAFile)
{
    int offeredPages = 0;
    bool offeredFile = false;
    // Stands in for the dialog. It records what it was offered, sends output to a PDF file limited
    // to page 2, and accepts by returning true.
    setPrintDialogHandler([&](QPrinter& printer, const PrintOptions& options, int pageCount) {
        offeredPages = pageCount;
        offeredFile = options.allowPrintToFile;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("printed.pdf"));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    });
    report.setDeviceType("printer");
    report.setAllowPrintToFile(true);
    ASSERT_TRUE(report.print());
    EXPECT_EQ(offeredPages, 2);
    EXPECT_TRUE(offeredFile);

    const QString text = test::runTool("pdftotext", {path("printed.pdf"), "-"});
    // The page text in the short form that fits its 14.3 mm box.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(\b2/2\b)")));
    // Page 1 must be absent, since only page 2 was chosen.
    EXPECT_FALSE(text.contains(QRegularExpression(R"(\b1/2\b)")));
    EXPECT_TRUE(test::runTool("pdfinfo", {path("printed.pdf")}).contains(QRegularExpression("Pages:\\s+1\\b")));
}

TEST_F(Devices, PrinterAndPdfFilePutEveryWordInTheSamePlace)
{
    // Prints the whole report through QPrinter into a PDF, then the same report through the file
    // device, and compares word positions.
    setPrintDialogHandler([&](QPrinter& printer, const PrintOptions&, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("printed.pdf"));
        return true;
    });
    report.setDeviceType("Printer");
    report.setAllowPrintToFile(true);
    ASSERT_TRUE(report.print());
    report.setDeviceType("PDFFile");
    report.setTextFileName(path("written.pdf"));
    ASSERT_TRUE(report.print());

    const auto printed = wordPositions(path("printed.pdf"));
    const auto written = wordPositions(path("written.pdf"));
    // Guards against an empty parse, which would make the loop below prove nothing.
    ASSERT_GT(written.size(), 20u);
    for (const char* word : {"Controle", "Sequência", "Lote:", "1.010,125", "20.226,250", "Emissão"}) {
        const QString w = QString::fromUtf8(word);
        ASSERT_TRUE(printed.count(w) && written.count(w)) << word;
        // Tolerance of half a point between the two outputs.
        EXPECT_NEAR(printed.at(w).x(), written.at(w).x(), 0.5) << word;
        EXPECT_NEAR(printed.at(w).y(), written.at(w).y(), 0.5) << word;
    }
    // Positions count from the paper's corner through the template's 6.35 mm margin:
    // "Lote:" starts 4.2 mm into the band (29.9 points from the paper's left edge).
    EXPECT_NEAR(written.at("Lote:").x(), (6.35 + 4.2) * 72 / 25.4, 0.8);
}

TEST_F(Devices, CancellingThePrintDialogPrintsNothing)
{
    setPrintDialogHandler([&](QPrinter& printer, const PrintOptions&, int) {
        // Returning false is a cancel: the file name is set but nothing may be written.
        printer.setOutputFileName(path("never.pdf"));
        return false;
    });
    report.setDeviceType("printer");
    report.setAllowPrintToFile(true);
    EXPECT_FALSE(report.print());
    EXPECT_FALSE(QFile::exists(path("never.pdf")));
}

TEST_F(Devices, PrintingToAFileMustBeAllowed)
{
    // Accepts with a file name, but allowPrintToFile is off below, so print throws ReportError and
    // no file appears.
    setPrintDialogHandler([&](QPrinter& printer, const PrintOptions&, int) {
        printer.setOutputFileName(path("refused.pdf"));
        return true;
    });
    report.setDeviceType("printer");
    report.setAllowPrintToFile(false);
    EXPECT_THROW(report.print(), ReportError);
    EXPECT_FALSE(QFile::exists(path("refused.pdf")));
}

TEST_F(Devices, WithTheDialogOffThePrinterIsNotAsked)
{
    bool asked = false;
    // The assignment both records the call and returns true, accepting.
    setPrintDialogHandler([&](QPrinter&, const PrintOptions&, int) { return asked = true; });
    report.setDeviceType("printer");
    report.setShowPrintDialog(false);
    try {
        // Only whether the handler was called is checked, so the outcome of printing does not
        // matter.
        report.print();   // no printer on a build machine: a clear error is fine too
    } catch (const ReportError&) {
    }
    EXPECT_FALSE(asked);
}

struct DeviceNameCase {
    const char* name;
    bool known;
};
// Makes gtest show the device name in parameterised test output instead of raw bytes.
void PrintTo(const DeviceNameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class DeviceNames : public ::testing::TestWithParam<DeviceNameCase> {};

TEST_P(DeviceNames, AreRecognisedWithoutRegardToCase)
{
    const DeviceNameCase& c = GetParam();
    MemoryReader rows = test::sampleRows(1, 1);
    Report report(test::sampleLayout());
    report.setPipeline(&rows);
    report.setDeviceType(c.name);
    report.setTextFileName("");   // the file device then stops on the missing name
    report.setShowPrintDialog(true);
    setPrintDialogHandler([](QPrinter&, const PrintOptions&, int) { return false; });
    // Known names may still stop or fail: the handler declines the dialog, and the file device has
    // no name. Only an unknown name is expected to give an error whose message contains
    // "Dispositivo".
    bool refusedTheName = false;
    try {
        report.print();
    } catch (const ReportError& e) {
        refusedTheName = e.message().contains("Dispositivo");
    }
    EXPECT_EQ(refusedTheName, !c.known) << c.name;
    setPrintDialogHandler({});
}

// Each known name in two spellings of case, plus two unknown names, one of them empty.
INSTANTIATE_TEST_SUITE_P(Names, DeviceNames,
                         ::testing::Values(DeviceNameCase{"Screen", true}, DeviceNameCase{"screen", true},
                                           DeviceNameCase{"printer", true}, DeviceNameCase{"Printer", true},
                                           DeviceNameCase{"PDFFile", true}, DeviceNameCase{"pdffile", true},
                                           DeviceNameCase{"Fax", false}, DeviceNameCase{"", false}));

TEST_F(Devices, BeforePrintRunsAtEveryGenerationAndMayChangeTheTemplate)
{
    int runs = 0;
    // Rewrites the title label on every call. "Execução 2" in the second file shows that the hook
    // ran again and that its edit reached the printed output. std::get throws if the title element
    // is not a Label.
    report.beforePrint = [&runs](Report& r) {
        ++runs;
        std::get<Label>(r.layout().element("title")->kind).text = QStringLiteral("Execução %1").arg(runs);
    };
    report.setDeviceType("PDFFile");
    report.setTextFileName(path("a.pdf"));
    report.print();
    report.setTextFileName(path("b.pdf"));
    report.print();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(test::runTool("pdftotext", {path("b.pdf"), "-"}).contains("Execução 2"));
}

} // namespace
} // namespace report
