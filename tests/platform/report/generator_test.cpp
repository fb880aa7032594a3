// The display lists of the sample layout: what each page says, where, and in which font.
#include "ReportTestSupport.h"
#include "platform/report/Generator.h"
#include "platform/report/PictureFit.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"
#include <gtest/gtest.h>

namespace report {
namespace {

// Expected positions add this to the layout's offsets because items are placed in page
// coordinates, with the body starting at the top and left margin; the footer check also uses it as
// the bottom margin.
constexpr double kMargin = 6.35;
// Tolerance in millimetres for comparing positions and sizes after floating-point sums of band
// offsets.
constexpr double kTolerance = 1e-6;

// Runs the generator to the end with fixed options from the test support. The expected texts below
// depend on them, such as dot thousands and comma decimals, and a fixed printing time.
std::vector<PagePtr> generate(const Template& layout, MemoryReader& rows)
{
    Generator generator(layout, &rows, {test::brazilian(), test::printedAt()});
    return generator.run();
}

// Uses at(0), so an empty result throws instead of indexing past the end. Tests keep the returned
// pointer in a local so the page outlives the references they take into it.
PagePtr firstPage(const Template& layout, MemoryReader& rows) { return generate(layout, rows).at(0); }

TEST(DisplayList, DetailTextsCarryTheirBoxFontAndAlignment)
{
    MemoryReader rows = test::sampleRows(2, 3);
    const auto pages = generate(test::sampleLayout(), rows);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = *pages[0];

    // First weight of lot 1: 1000 + 10 + 0.125. Body starts below the 20 mm page header, the
    // first detail below the 9.3 mm lot header; texts sit 0.3 mm into the band.
    const TextItem* weight = test::findText(page, "1.010,125");
    ASSERT_NE(weight, nullptr);
    EXPECT_NEAR(weight->box.left(), kMargin + 81.2, kTolerance);
    EXPECT_NEAR(weight->box.width(), 15.3, kTolerance);
    EXPECT_NEAR(weight->box.top(), kMargin + 20 + 9.3 + 0.3, kTolerance);
    EXPECT_EQ(weight->font, (FontStyle{"Arial", 7}));
    // Only the horizontal bits are compared, so a vertical flag also set on the item does not fail
    // the check.
    EXPECT_EQ(weight->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    TextMetrics metrics;
    // The text box is one line of its font tall, not the 3.4 mm band height.
    EXPECT_NEAR(weight->box.height(), metrics.lineHeight(weight->font), kTolerance);

    // The next row is one band (3.4 mm) lower.
    const TextItem* second = test::findText(page, "1.010,250");
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->box.top() - weight->box.top(), 3.4, kTolerance);

    const TextItem* title = test::findText(page, "Controle de Amostras");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font, (FontStyle{"Arial", 14, true}));
    EXPECT_EQ(title->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // A right-aligned title: its right edge is at kMargin + 118.8 + 78.8 = kMargin + 197.6.
    EXPECT_NEAR(title->box.left(), kMargin + 118.8, kTolerance);
    EXPECT_NEAR(title->box.top(), kMargin + 5.0, kTolerance);
    EXPECT_NEAR(title->box.width(), 78.8, kTolerance);

    const TextItem* created = test::findText(page, "01/03/2024 09:01:01");
    ASSERT_NE(created, nullptr);
    // The creation stamp is found by its exact formatted text, and its column is checked by the
    // left edge alone.
    EXPECT_NEAR(created->box.left(), kMargin + 41.8, kTolerance);
}

TEST(DisplayList, GroupAndReportTotalsAreExactAndResetPerLot)
{
    MemoryReader rows = test::sampleRows(2, 3);
    const PagePtr made = firstPage(test::sampleLayout(), rows);
    const Page& page = *made;
    // Lot 1: 3 x 1010 + 0.125 + 0.25 + 0.375; lot 2: 3 x 1020 + the same.
    const TextItem* lot1 = test::findText(page, "3.030,750");
    const TextItem* lot2 = test::findText(page, "3.060,750");
    const TextItem* all = test::findText(page, "6.091,500");
    // All three totals must exist before they are dereferenced below.
    ASSERT_TRUE(lot1 && lot2 && all);
    EXPECT_EQ(lot1->font, (FontStyle{"Arial", 7, true}));
    EXPECT_NEAR(lot1->box.left(), kMargin + 78.3, kTolerance);
    // Lot 1's footer, lot 2's footer and the summary come in that order down the page.
    EXPECT_LT(lot1->box.top(), lot2->box.top());
    EXPECT_LT(lot2->box.top(), all->box.top());

    // Bools add as 0 or 1. Only bold texts count, so detail cells in the plain 7 pt font that
    // happen to read "3" are not counted. With 2 lots of 3 rows, each lot count is 3 and the
    // report count is 6.
    int threes = 0, sixes = 0;
    for (const TextItem* t : test::textItems(page)) {
        threes += t->text == "3" && t->font.bold;
        sixes += t->text == "6" && t->font.bold;
    }
    EXPECT_EQ(threes, 2);   // one count per lot footer
    EXPECT_EQ(sixes, 1);    // the summary's
}

TEST(DisplayList, PageFooterShowsPrintingTimeAndLatePageText)
{
    // 30 lots of 10 rows, enough to force at least three pages.
    MemoryReader rows = test::sampleRows(30, 10);
    const auto pages = generate(test::sampleLayout(), rows);
    ASSERT_GE(pages.size(), 3u);
    const int count = static_cast<int>(pages.size());
    for (const PagePtr& page : pages) {
        const QString expected = QStringLiteral("Página %1 de %2").arg(page->number).arg(count);
        // The page count is passed along because this text is late. Its item carries
        // LateText::PageOfPages and only has its final words once the total is known.
        const TextItem* pageText = test::findText(*page, expected, count);
        ASSERT_NE(pageText, nullptr) << expected.toStdString();
        EXPECT_EQ(pageText->late, LateText::PageOfPages);
        // The footer band is 4.2 mm tall and sits on the bottom margin of a 297 mm page, with the
        // text 0.5 mm into it: 297 − 6.35 − 4.2 + 0.5 = 286.95.
        EXPECT_NEAR(pageText->box.top(), 297 - kMargin - 4.2 + 0.5, kTolerance);
        EXPECT_NE(test::findText(*page, "05/03/2024 14:07:09"), nullptr);
    }
    // While the count is unknown the text says only the page.
    EXPECT_EQ(resolveText(TextItem{.late = LateText::PageOfPages}, 2, 0), "Página 2");
}

TEST(DisplayList, ShapesLinesAndCheckBoxes)
{
    MemoryReader rows = test::sampleRows(1, 1);
    const PagePtr made = firstPage(test::sampleLayout(), rows);
    const Page& page = *made;
    int fullWidthLines = 0;
    bool greyBox = false, ticked = false;
    for (const Item& item : page.items) {
        if (const auto* l = std::get_if<LineItem>(&item)) {
            EXPECT_DOUBLE_EQ(l->widthPoints, 0.75);
            // A full-width line runs from the left margin to kMargin + 197.3. Lines from every
            // band are counted, and each adds 1 when both ends match.
            fullWidthLines += std::abs(l->from.x() - kMargin) < kTolerance && std::abs(l->to.x() - (kMargin + 197.3)) < kTolerance;
        } else if (const auto* r = std::get_if<RectItem>(&item)) {
            // The shaded box has a grey fill and an invalid border colour, meaning no border is
            // drawn.
            greyBox = r->fill == QColor(215, 215, 215) && !r->border.isValid();
        } else if (const auto* c = std::get_if<CheckBoxItem>(&item)) {
            // The check box of the single row must be ticked and sit at kMargin + 145.
            ticked = c->checked && std::abs(c->box.left() - (kMargin + 145.0)) < kTolerance;
        }
    }
    // Two in the page header, one under the lot header, the lot footer's, the summary's, the
    // page footer's.
    EXPECT_EQ(fullWidthLines, 6);
    EXPECT_TRUE(greyBox);
    EXPECT_TRUE(ticked);
}

TEST(DisplayList, LongTextWrapsAndStretchesTheBand)
{
    // The fields follow test::sampleFields(). The last one is the note, long enough to need
    // several lines in its 40 mm column, and the second row's note is null.
    MemoryReader rows(test::sampleFields(),
                      {{qlonglong(1), "L1", qlonglong(1), "A", QDateTime(), 1.0,
                        "uma observação bem longa que não cabe numa linha só da coluna"},
                       {qlonglong(1), "L1", qlonglong(2), "B", QDateTime(), 2.0, QVariant()}});
    const PagePtr made = firstPage(test::sampleLayout(), rows);
    const Page& page = *made;
    std::vector<const TextItem*> noteLines;
    // Note lines are picked out by their column's left edge, kMargin + 98.7.
    for (const TextItem* t : test::textItems(page))
        if (std::abs(t->box.left() - (kMargin + 98.7)) < kTolerance)
            noteLines.push_back(t);
    ASSERT_GE(noteLines.size(), 2u);
    QStringList words;
    TextMetrics metrics;
    for (const TextItem* t : noteLines) {
        // Each wrapped line must fit the 40 mm column width.
        EXPECT_LE(metrics.width(t->font, t->text), 40.0 + kTolerance) << t->text.toStdString();
        words << t->text;
    }
    // Joining the lines with single spaces gives back the original text. This shows that breaks
    // fall only at spaces and no word is lost or split.
    EXPECT_EQ(words.join(' '), "uma observação bem longa que não cabe numa linha só da coluna");

    // The second row starts below the note's last line, not 3.4 mm below the first row.
    const TextItem* first = test::findText(page, "A");
    const TextItem* second = test::findText(page, "B");
    ASSERT_TRUE(first && second);
    // The band grows to 0.3 mm top offset plus one line height per note line. With 2 lines of
    // about 2.5 mm, that is about 5.3 mm instead of 3.4 mm.
    EXPECT_NEAR(second->box.top() - first->box.top(),
                0.3 + noteLines.size() * metrics.lineHeight(noteLines[0]->font), kTolerance);
    EXPECT_GT(second->box.top() - first->box.top(), 3.4);
}

TEST(DisplayList, TextWiderThanItsBoxIsCutToTheBoxButNumbersShowWhole)
{
    const QString longLabel = "000000123456789012345678901234567890";
    MemoryReader rows(test::sampleFields(), {{qlonglong(1), "L1", QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), longLabel,
                                              QDateTime(), 1234567.891, QVariant()}});
    const PagePtr made = firstPage(test::sampleLayout(), rows);
    TextMetrics metrics;
    const TextItem* label = nullptr;
    const TextItem* seq = nullptr;
    for (const TextItem* t : test::textItems(*made)) {
        // The label column starts at kMargin + 13.2 and is 27.3 mm wide. Only a text that still
        // starts with the label's first digits is taken.
        if (std::abs(t->box.left() - (kMargin + 13.2)) < kTolerance && t->text.startsWith("0000001"))
            label = t;
        // The sequence column is right-aligned and ends at kMargin + 2.1 + 10.3 = kMargin + 12.4.
        // Its 26-letter text is matched by its last letters.
        if (std::abs(t->box.right() - (kMargin + 2.1 + 10.3)) < kTolerance && t->text.endsWith("XYZ"))
            seq = t;
    }
    // Left-aligned text keeps its start, right-aligned its end, as a clipping box shows them.
    ASSERT_NE(label, nullptr);
    EXPECT_LE(metrics.width(label->font, label->text), 27.3 + kTolerance);
    EXPECT_LT(label->text.size(), longLabel.size());
    // A left-aligned text is cut at the end, so what remains is a prefix of the full text.
    EXPECT_TRUE(longLabel.startsWith(label->text));
    // One more character would overflow, so the cut keeps the longest prefix that fits.
    EXPECT_GT(metrics.width(label->font, longLabel.left(label->text.size() + 1)), 27.3);
    ASSERT_NE(seq, nullptr);
    EXPECT_LE(metrics.width(seq->font, seq->text), 10.3 + kTolerance);
    // The 26-letter alphabet is shortened, and its ending is kept.
    EXPECT_LT(seq->text.size(), 26);

    // A number wider than its right-aligned box keeps every digit and grows to the left.
    const TextItem* weight = test::findText(*made, "1.234.567,891");
    ASSERT_NE(weight, nullptr);
    // 1234567.891 formats as "1.234.567,891". The right edge stays at kMargin + 96.5 while the box
    // widens to the left.
    EXPECT_NEAR(weight->box.right(), kMargin + 81.2 + 15.3, kTolerance);
    EXPECT_GT(weight->box.width(), 15.3);
}

TEST(DisplayList, NullPrintsNothingAndLabelsWithoutWidthTakeTheirTextWidth)
{
    // Every field of this row but the lot id, the sequence and the label is null.
    MemoryReader rows(test::sampleFields(), {{qlonglong(1), QVariant(), qlonglong(1), "A", QVariant(), QVariant(), QVariant()}});
    const PagePtr made = firstPage(test::sampleLayout(), rows);
    const Page& page = *made;
    for (const TextItem* t : test::textItems(page))
        EXPECT_FALSE(t->text.isEmpty() && t->late == LateText::None);
    const TextItem* lotLabel = test::findText(page, "Lote:");
    ASSERT_NE(lotLabel, nullptr);
    TextMetrics metrics;
    // A label laid out with zero width takes the measured width of its text in its own font, bold
    // 9 pt.
    EXPECT_NEAR(lotLabel->box.width(), metrics.width(FontStyle{"Arial", 9, true}, "Lote:"), kTolerance);
    // Summing a single null weight still prints a zero total instead of nothing.
    EXPECT_NE(test::findText(page, "0,000"), nullptr);   // the weight sum of a null weight
}

TEST(DisplayList, AFieldTheDataLackIsAClearError)
{
    Template layout = test::sampleLayout();
    // The element is pointed at a field name the sample rows do not have.
    std::get<DataText>(layout.element("weight")->kind).field = "PESO_BRUTO";
    MemoryReader rows = test::sampleRows(1, 1);
    try {
        // The field is checked when the generator is built, before any page is run. The error must
        // name both the missing field and the element that uses it.
        Generator generator(layout, &rows);
        FAIL() << "a missing field must be refused";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("PESO_BRUTO")) << e.what();
        EXPECT_TRUE(e.message().contains("weight")) << e.what();
    }
}

TEST(DisplayList, FieldNamesMatchWithoutRegardToCase)
{
    Template layout = test::sampleLayout();
    // The same field, spelled in mixed case, must still bind and print the first weight.
    std::get<DataText>(layout.element("weight")->kind).field = "wEiGhT";
    MemoryReader rows = test::sampleRows(1, 1);
    EXPECT_NE(test::findText(*firstPage(layout, rows), "1.010,125"), nullptr);
}

TEST(DisplayList, HeaderAndFooterThatLeaveNoRoomAreRefused)
{
    Template layout = test::sampleLayout();
    // 200 + 90 = 290 mm of header and footer, more than the 297 − 2 × 6.35 = 284.3 mm between the
    // margins. The error comes from run(), not from the constructor.
    layout.pageHeader.height = 200;
    layout.pageFooter.height = 90;
    MemoryReader rows = test::sampleRows(1, 1);
    Generator generator(layout, &rows);
    EXPECT_THROW(generator.run(), ReportError);
}

TEST(DisplayList, PagesAreMadeOnDemandReadingOnlyTheRowsTheyNeed)
{
    // 50 lots of 20 rows, 1000 rows in all.
    MemoryReader rows = test::sampleRows(50, 20);   // about 18 pages
    Generator generator(test::sampleLayout(), &rows, {test::brazilian(), test::printedAt()});
    // step() makes one page at a time. After the first step, fewer than 200 of the 1000 rows have
    // been read.
    ASSERT_TRUE(generator.step());
    EXPECT_EQ(generator.pages().size(), 1u);
    EXPECT_LT(rows.rowsRead(), 200);
    EXPECT_FALSE(generator.finished());
    generator.run();
    EXPECT_TRUE(generator.finished());
    EXPECT_EQ(rows.rowsRead(), 1000);
    // Once the generator has finished, step() returns false and adds no page.
    EXPECT_FALSE(generator.step());
    // Pages are numbered consecutively from 1 in the order they were made.
    for (size_t i = 0; i < generator.pages().size(); ++i)
        EXPECT_EQ(generator.pages()[i]->number, static_cast<int>(i) + 1);
}

struct FitCase {
    const char* what;
    // How the picture is fitted: stretched to the frame or kept at its own size, centred or at the
    // top-left corner, and whether its width-to-height ratio is kept when stretched.
    bool stretch, center, keepAspect;
    QRectF expected;
};
// gtest prints a parameter through this, so a failing case is shown by its description.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }


class PictureFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFitting, PlacesTheImageInItsFrame)
{
    // A 40 x 20 mm frame and a 10 x 10 mm image.
    const FitCase& c = GetParam();
    // In the second case the image grows by min(40/10, 20/10) = 2 to 20 × 20 and is centred at x =
    // (40 − 20) / 2 = 10. In the fourth case it keeps 10 × 10 at ((40 − 10) / 2, (20 − 10) / 2) =
    // (15, 5).
    const QRectF target = pictureTarget(QRectF(0, 0, 40, 20), QSizeF(10, 10), c.stretch, c.center, c.keepAspect);
    EXPECT_EQ(target, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PictureFitting,
    ::testing::Values(FitCase{"stretched to the frame", true, true, false, QRectF(0, 0, 40, 20)},
                      FitCase{"stretched keeping its shape, centred", true, true, true, QRectF(10, 0, 20, 20)},
                      FitCase{"stretched keeping its shape, at the corner", true, false, true, QRectF(0, 0, 20, 20)},
                      FitCase{"own size, centred", false, true, true, QRectF(15, 5, 10, 10)},
                      FitCase{"own size, at the corner", false, false, false, QRectF(0, 0, 10, 10)}));

TEST(DisplayList, PictureIsStretchedIntoItsFrame)
{
    Template layout = test::sampleLayout();
    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // The box is relative to the page header band. The picture is stretched without keeping its
    // shape, so its 2:1 pixels fill the 42.1 × 18.3 frame.
    layout.pageHeader.add({"logo", QRectF(0.3, 0.3, 42.1, 18.3), Picture{logo, true, true, false}});
    MemoryReader rows = test::sampleRows(1, 1);
    const PagePtr made = firstPage(layout, rows);
    const Page& page = *made;
    const ImageItem* image = nullptr;
    for (const Item& item : page.items)
        if (const auto* i = std::get_if<ImageItem>(&item))
            image = i;
    ASSERT_NE(image, nullptr);
    // The target is the frame moved by the margins. The item keeps the image at its 100 × 50 pixel
    // size, and the fit is expressed only through the target.
    EXPECT_EQ(image->target, QRectF(kMargin + 0.3, kMargin + 0.3, 42.1, 18.3));
    EXPECT_EQ(image->image.size(), QSize(100, 50));
}

} // namespace
} // namespace report
