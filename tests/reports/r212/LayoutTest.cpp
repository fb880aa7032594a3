// Where R212 puts each text, line and box, read from the display lists of a two-lot fixture.
#include "R212TestSupport.h"
#include "platform/report/Outline.h"
#include "platform/report/TextMetrics.h"
#include <gtest/gtest.h>

using namespace r212test;
using report::Page;
using report::TextItem;

namespace {

constexpr double kBodyTop = kMargin + 46.3;          // below the page header
constexpr double kFooterTop = 297.0 - kMargin - 4.2; // the page footer band
constexpr double kWidth = 197.3;
constexpr double kHalfLine = 0.75 * 25.4 / 72 / 2;   // a 0.75 pt line is drawn centred on its band offset + half

// Lot 1: three samples (one without an input-lot entry); lot 2: a single lighter sample.
std::vector<Sample> twoLots()
{
    std::vector<Sample> s(4);
    s[0].lot = 1, s[0].sequence = 1, s[0].net = 20.5, s[0].weight = 20.0, s[0].box = QStringLiteral("4711");
    s[0].collected = QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5));
    s[0].collector = QStringLiteral("QUALIDADE1");
    s[1].lot = 1, s[1].sequence = 2, s[1].net = 21.25;
    s[2].lot = 1, s[2].sequence = 3, s[2].net = 1234.567, s[2].weight = 1000.0, s[2].box = QStringLiteral("4713");
    s[3].lot = 2, s[3].sequence = 7, s[3].net = 19.9, s[3].weight = 20.4, s[3].box = QStringLiteral("5001");
    s[3].product = QStringLiteral("20202 Fraldinha congelada");
    return s;
}

struct Expected {
    QString text;
    double x;      // band millimetres
    double top;
    double width;  // 0: the text's own width
    double points;
    bool bold;
    bool italic;
    Qt::Alignment alignment;
};

// The text stands at its top with its aligned edge where the layout puts it; a box given a
// width is never narrower (a text that does not fit grows away from its aligned edge).
void expectText(const Page& page, const Expected& e, double bandTop)
{
    SCOPED_TRACE(e.text.toStdString());
    std::vector<const TextItem*> found;
    for (const TextItem* t : find(page, e.text))
        if (std::abs(t->box.top() - (bandTop + e.top)) < kTolerance)
            found.push_back(t);
    ASSERT_EQ(found.size(), 1u);
    const TextItem& t = *found.front();
    const Qt::Alignment alignment = t.alignment & Qt::AlignHorizontal_Mask;
    EXPECT_EQ(alignment, e.alignment);
    if (alignment == Qt::AlignRight) {
        EXPECT_NEAR(t.box.right(), kMargin + e.x + e.width, kTolerance);
    } else {
        EXPECT_NEAR(t.box.left(), kMargin + e.x, kTolerance);
    }
    if (e.width > 0) {
        EXPECT_GE(t.box.width(), e.width - kTolerance);
    }
    EXPECT_EQ(t.font.family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(t.font.pointSize, e.points);
    EXPECT_EQ(t.font.bold, e.bold);
    EXPECT_EQ(t.font.italic, e.italic);
    EXPECT_EQ(t.color, QColor(Qt::black));
}

bool hasLineAt(const Page& page, double y)
{
    for (const report::LineItem* l : lines(page)) {
        if (std::abs(l->from.y() - y) < kTolerance && std::abs(l->to.y() - y) < kTolerance
            && std::abs(l->from.x() - kMargin) < kTolerance && std::abs(l->to.x() - (kMargin + kWidth)) < kTolerance
            && l->widthPoints == 0.75)
            return true;
    }
    return false;
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reader = std::make_unique<report::MemoryReader>(makeReader(twoLots()));
        pages = generate(*reader);
        ASSERT_EQ(pages.size(), 1u);
    }
    const Page& page() const { return *pages.front(); }

    std::unique_ptr<report::MemoryReader> reader;
    std::vector<report::PagePtr> pages;
};

} // namespace

TEST_F(LayoutTest, PageHeaderTextsStandWithTheirFontsAndAlignments)
{
    const Qt::Alignment L = Qt::AlignLeft, R = Qt::AlignRight;
    const Expected header[] = {
        {QStringLiteral("Controle de Amostras Produção"), 118.8, 13.0, 78.8, 14, true, false, R},
        {QStringLiteral("Linha Produção:"), 0.5, 20.9, 19.3, 7, false, true, R},
        {QStringLiteral("3 - Desossa Bovinos"), 21.4, 20.9, 81.5, 7, false, true, L},
        {QStringLiteral("Data Produção"), 0.5, 24.6, 19.3, 7, false, true, R},
        {QStringLiteral("01/03/2024 à 15/03/2024"), 21.4, 24.6, 81.5, 7, false, true, L},
        {QStringLiteral("Ordem Produção:"), 0.5, 28.3, 19.3, 7, false, true, R},
        {QStringLiteral("Ordem Venda:"), 0.5, 32.0, 19.3, 7, false, true, R},
        {QStringLiteral("<Todos>"), 21.4, 35.7, 81.5, 7, false, true, L},
        {QStringLiteral("Sorteados"), 149.8, 20.9, 0, 7, false, true, L},
        {QStringLiteral("Sorteados sem Apontamento Coleta"), 149.8, 24.6, 0, 7, false, true, L},
        {QStringLiteral("R212"), 186.5, 37.3, 0, 10, true, false, L},
        {QStringLiteral("Sequência"), 0.0, 42.6, 12.4, 7, true, false, R},
        {QStringLiteral("Pré-Etiqueta"), 13.2, 42.6, 23.6, 7, true, false, L},
        {QStringLiteral("Data Pré-Etiqueta"), 41.8, 42.6, 23.8, 7, true, false, L},
        {QStringLiteral("Usuário"), 65.9, 42.6, 16.9, 7, true, false, L},
        {QStringLiteral("Data Apontamento Coleta"), 98.7, 42.6, 30.7, 7, true, false, L},
        {QStringLiteral("Usuário Coleta"), 130.7, 42.6, 18.5, 7, true, false, L},
        {QStringLiteral("Testeira"), 150.3, 42.6, 17.5, 7, true, false, L},
        {QStringLiteral("Dif."), 190.8, 42.6, 6.3, 7, true, false, R},
    };
    for (const Expected& e : header)
        expectText(page(), e, kMargin);

    // Texts that occur twice: the two "<Todas>" values and the two weight titles.
    EXPECT_EQ(rowTexts(page(), kMargin + 28.3), QStringList({QStringLiteral("Ordem Produção:"), QStringLiteral("<Todas>")}));
    EXPECT_EQ(rowTexts(page(), kMargin + 32.0), QStringList({QStringLiteral("Ordem Venda:"), QStringLiteral("<Todas>")}));
    const TextItem* netTitle = textAt(page(), kMargin + 86.2, kMargin + 42.6);
    const TextItem* inputTitle = textAt(page(), kMargin + 168.5, kMargin + 42.6);
    ASSERT_TRUE(netTitle && inputTitle);
    EXPECT_EQ(netTitle->text, QStringLiteral("Peso"));
    EXPECT_EQ(inputTitle->text, QStringLiteral("Peso"));
    EXPECT_NEAR(netTitle->box.width(), 10.3, kTolerance);
    EXPECT_NEAR(inputTitle->box.width(), 14.3, kTolerance);
    EXPECT_EQ(netTitle->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(inputTitle->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(LayoutTest, PageHeaderLinesCheckBoxesAndCodeBox)
{
    for (double y : {19.3, 41.8, 46.0})
        EXPECT_TRUE(hasLineAt(page(), kMargin + y + kHalfLine)) << y;

    std::vector<const report::CheckBoxItem*> boxes;
    const report::RectItem* codeBox = nullptr;
    for (const report::Item& item : page().items) {
        if (const auto* c = std::get_if<report::CheckBoxItem>(&item))
            boxes.push_back(c);
        if (const auto* r = std::get_if<report::RectItem>(&item))
            codeBox = r;
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->box, QRectF(kMargin + 145.0, kMargin + 20.1, 3.7, 4.2));
    EXPECT_EQ(boxes[1]->box, QRectF(kMargin + 145.0, kMargin + 23.8, 3.7, 4.2));
    EXPECT_EQ(boxes[0]->color, QColor(Qt::black));
    ASSERT_NE(codeBox, nullptr);
    EXPECT_EQ(codeBox->rect, QRectF(kMargin + 183.4, kMargin + 36.8, 14.3, 5.0));
    EXPECT_EQ(codeBox->fill, QColor(215, 215, 215));
    EXPECT_FALSE(codeBox->border.isValid());
}

TEST_F(LayoutTest, DetailLinesShowEveryColumnInPlace)
{
    const double top = kBodyTop + 9.3 + 0.3;   // first sample of lot 1
    struct Column {
        double x, width;
        Qt::Alignment alignment;
        QString text;
    };
    const Column columns[] = {
        {2.1, 10.3, Qt::AlignRight, QStringLiteral("1")},
        {13.2, 27.3, Qt::AlignLeft, QStringLiteral("0000101010000001001")},
        {41.8, 23.8, Qt::AlignLeft, QStringLiteral("15/03/2024 08:01:00")},
        {65.9, 14.0, Qt::AlignLeft, QStringLiteral("JSILVA")},
        {81.2, 15.3, Qt::AlignRight, QStringLiteral("20,500")},
        {98.7, 28.0, Qt::AlignLeft, QStringLiteral("15/03/2024 09:30:05")},
        {130.7, 18.5, Qt::AlignLeft, QStringLiteral("QUALIDADE1")},
        {150.3, 18.5, Qt::AlignLeft, QStringLiteral("4711")},
        {167.2, 15.6, Qt::AlignRight, QStringLiteral("20,000")},
        {183.9, 13.2, Qt::AlignRight, QStringLiteral("0,500")},
    };
    EXPECT_EQ(rowTexts(page(), top).size(), std::size(columns));
    for (const Column& c : columns) {
        SCOPED_TRACE(c.text.toStdString());
        const TextItem* t = textAt(page(), kMargin + c.x, top);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, c.text);
        EXPECT_NEAR(t->box.width(), c.width, kTolerance);
        EXPECT_EQ(t->alignment & Qt::AlignHorizontal_Mask, c.alignment);
        EXPECT_EQ(t->font, (report::FontStyle{QStringLiteral("Arial"), 7, false, false}));
    }
    // Lines follow each other 3.4 mm apart, in the lot's sequence order.
    EXPECT_EQ(rowTexts(page(), top + 3.4).value(0), QStringLiteral("2"));
    EXPECT_EQ(rowTexts(page(), top + 6.8).value(0), QStringLiteral("3"));
}

TEST_F(LayoutTest, LotHeaderTotalsEqualTheLotFooterAndSummaryAddsAllLots)
{
    // Lot header: label/value pairs in 9 pt bold.
    const double header1 = kBodyTop + 2.9;
    EXPECT_EQ(rowTexts(page(), header1),
              QStringList({QStringLiteral("Lote:"), QStringLiteral("L240315-0001"), QStringLiteral("Produto:"),
                           QStringLiteral("10101 Picanha resfriada"), QStringLiteral("Peso Total Lote:"),
                           QStringLiteral("1.276,317"), QStringLiteral("Qtde Total:"), QStringLiteral("3")}));
    const Expected lotHeader[] = {
        {QStringLiteral("L240315-0001"), 13.5, 2.9, 24.1, 9, true, false, Qt::AlignLeft},
        {QStringLiteral("10101 Picanha resfriada"), 52.9, 2.9, 61.4, 9, true, false, Qt::AlignLeft},
        {QStringLiteral("1.276,317"), 142.9, 2.9, 19.1, 9, true, false, Qt::AlignLeft},
    };
    for (const Expected& e : lotHeader)
        expectText(page(), e, kBodyTop);
    for (auto [label, x] : {std::pair{"Lote:", 4.2}, {"Produto:", 38.6}, {"Peso Total Lote:", 117.5}, {"Qtde Total:", 164.6}})
        ASSERT_NE(textAt(page(), kMargin + x, header1), nullptr) << label;
    const TextItem* count = textAt(page(), kMargin + 182.6, header1);
    ASSERT_NE(count, nullptr);
    EXPECT_NEAR(count->box.width(), 12.7, kTolerance);
    EXPECT_TRUE(hasLineAt(page(), kBodyTop + 8.5 + kHalfLine));

    // Lot footers: line on top, four totals 7 pt bold right-aligned; the header's weight and
    // count are the footer's.
    struct Lot {
        double top;   // the footer band
        QString count, net, input, difference;
    };
    const double footer1 = kBodyTop + 9.3 + 3 * 3.4;
    const double footer2 = footer1 + 6.6 + 9.3 + 3.4;
    const Lot lots[] = {
        {footer1, QStringLiteral("3"), QStringLiteral("1.276,317"), QStringLiteral("1.020,000"), QStringLiteral("235,067")},
        {footer2, QStringLiteral("1"), QStringLiteral("19,900"), QStringLiteral("20,400"), QStringLiteral("-0,500")},
    };
    for (const Lot& lot : lots) {
        SCOPED_TRACE(lot.count.toStdString());
        EXPECT_TRUE(hasLineAt(page(), lot.top + kHalfLine));
        const double top = lot.top + 0.5;
        EXPECT_EQ(rowTexts(page(), top), QStringList({lot.count, lot.net, lot.input, lot.difference}));
        const struct {
            double x, width;
        } boxes[] = {{23.6, 12.7}, {78.3, 18.3}, {158.0, 24.9}, {185.2, 11.9}};
        for (auto b : boxes) {
            const TextItem* t = textAt(page(), kMargin + b.x, top);
            ASSERT_NE(t, nullptr) << b.x;
            EXPECT_NEAR(t->box.width(), b.width, kTolerance);
            EXPECT_EQ(t->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            EXPECT_EQ(t->font, (report::FontStyle{QStringLiteral("Arial"), 7, true, false}));
        }
        // The lot header above the footer shows the same weight and count.
        const double headerTop = lot.top - (lot.count == QStringLiteral("3") ? 3 : 1) * 3.4 - 9.3 + 2.9;
        const QStringList header = rowTexts(page(), headerTop);
        ASSERT_EQ(header.size(), 8);
        EXPECT_EQ(header[5], lot.net);
        EXPECT_EQ(header[7], lot.count);
    }

    // A lot of one sample: header, its one line, footer.
    EXPECT_EQ(rowTexts(page(), footer1 + 6.6 + 2.9).value(1), QStringLiteral("L240315-0002"));
    EXPECT_EQ(rowTexts(page(), footer1 + 6.6 + 9.3 + 0.3).value(0), QStringLiteral("7"));

    // Summary: lines at 1.3 and 5.3, "TOTAL" and the totals over both lots at 2.1.
    const double summary = footer2 + 6.6;
    EXPECT_TRUE(hasLineAt(page(), summary + 1.3 + kHalfLine));
    EXPECT_TRUE(hasLineAt(page(), summary + 5.3 + kHalfLine));
    EXPECT_EQ(rowTexts(page(), summary + 2.1),
              QStringList({QStringLiteral("TOTAL"), QStringLiteral("4"), QStringLiteral("1.296,217"),
                           QStringLiteral("1.040,400"), QStringLiteral("234,567")}));
    ASSERT_NE(textAt(page(), kMargin + 4.2, summary + 2.1), nullptr);
    const TextItem* difference = textAt(page(), kMargin + 183.4, summary + 2.1);
    ASSERT_NE(difference, nullptr);
    EXPECT_NEAR(difference->box.width(), 13.8, kTolerance);
}

TEST_F(LayoutTest, PageFooterNamesTheUserThePrintingTimeAndThePage)
{
    const Expected footer[] = {
        {QStringLiteral("TERVALIA Software"), 0.3, 0.5, 0, 7, false, false, Qt::AlignLeft},
        {QStringLiteral("Usuário:"), 76.2, 0.8, 0, 7, false, false, Qt::AlignLeft},
        {QStringLiteral("SUPERVISOR"), 87.6, 0.8, 26.7, 7, false, false, Qt::AlignLeft},
        {QStringLiteral("Emissão"), 144.5, 0.5, 0, 7, false, false, Qt::AlignLeft},
        {QStringLiteral("16/03/2024 14:35:12"), 156.4, 0.5, 0, 7, false, false, Qt::AlignLeft},
    };
    for (const Expected& e : footer)
        expectText(page(), e, kFooterTop);
    EXPECT_TRUE(hasLineAt(page(), kFooterTop + kHalfLine));
    const auto pageText = find(page(), QStringLiteral("Página 1 de 1"), 1);
    ASSERT_EQ(pageText.size(), 1u);
    EXPECT_EQ(pageText.front()->box, QRectF(kMargin + 183.4, kFooterTop + 0.5, 14.3, pageText.front()->box.height()));
    EXPECT_EQ(pageText.front()->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(LayoutTest, NoTwoTextsOverlapAndAllStayOnThePaper)
{
    // What each text covers when drawn, by its alignment, with the page text of a report of
    // 99 pages. The page text's box ends 0.4 mm inside the right margin.
    report::TextMetrics metrics;
    struct Extent {
        QString text;
        double left, right, top, bottom;
    };
    std::vector<Extent> extents;
    for (const TextItem* t : texts(page())) {
        const QString shown = report::resolveText(*t, 99, 99);
        const double width = metrics.width(t->font, shown);
        const bool right = (t->alignment & Qt::AlignRight) != 0;
        const double left = right ? t->box.right() - width : t->box.left();
        extents.push_back({shown, left, left + width, t->box.top(), t->box.bottom()});
    }
    for (size_t i = 0; i < extents.size(); ++i) {
        const Extent& a = extents[i];
        EXPECT_GE(a.left, kMargin - kTolerance) << a.text.toStdString();
        EXPECT_LE(a.right, 210.0 - kMargin + 0.4 + kTolerance) << a.text.toStdString();
        EXPECT_LE(a.bottom, 297.0 - kMargin + kTolerance) << a.text.toStdString();
        for (size_t j = i + 1; j < extents.size(); ++j) {
            const Extent& b = extents[j];
            const bool sameRows = a.top < b.bottom - kTolerance && b.top < a.bottom - kTolerance;
            const bool sameColumns = a.left < b.right - kTolerance && b.left < a.right - kTolerance;
            EXPECT_FALSE(sameRows && sameColumns) << a.text.toStdString() << " / " << b.text.toStdString();
        }
    }
}

TEST_F(LayoutTest, OutlineHasANodePerLotUnderItsPage)
{
    const auto outline = report::buildOutline(pages);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].text, QStringLiteral("Página 1"));
    ASSERT_EQ(outline[0].children.size(), 2u);
    EXPECT_EQ(outline[0].children[0].text, QStringLiteral("L240315-0001 · Picanha resfriada"));
    EXPECT_EQ(outline[0].children[1].text, QStringLiteral("L240315-0002 · Fraldinha congelada"));
    EXPECT_NEAR(outline[0].children[1].y, kBodyTop + 9.3 + 3 * 3.4 + 6.6, kTolerance);
}

// A lot number that fits its box keeps the designed 9 pt; a longer one is drawn smaller in the
// same box, on the baseline of "Lote:", and only below 6 pt it is cut, visibly, with "…".
// The outline keeps every number whole.
TEST(LayoutLotNumber, ALongNumberIsDrawnSmallerInItsBoxAndEndsWithAnEllipsisOnlyBelowTheMinimum)
{
    struct Case {
        QString number;
        bool whole;        // drawn as it is
        bool designSize;   // at 9 pt
    } cases[] = {
        {QStringLiteral("L240315-0001"), true, true},
        {QStringLiteral("2634801010100002"), true, false},
        {QStringLiteral("10106/17122026/0001"), true, false},
        {QStringLiteral("LOTE 10111 FAB 01/12/2026 SEQ 0001 BRAS"), false, false},
    };
    std::vector<Sample> samples;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Sample s;
        s.lot = qint64(i + 1);
        s.lotNumber = cases[i].number;
        s.net = 10.0;
        samples.push_back(s);
    }
    auto reader = makeReader(samples);
    const auto pages = generate(reader);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = *pages.front();
    report::TextMetrics metrics;
    const report::FontStyle design{QStringLiteral("Arial"), 9, true, false};
    const std::vector<const TextItem*> labels = find(page, QStringLiteral("Lote:"));
    ASSERT_EQ(labels.size(), std::size(cases));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.number.toStdString());
        const TextItem& label = *labels[i];
        const TextItem* number = nullptr;
        for (const TextItem* t : texts(page))
            if (std::abs(t->box.left() - (kMargin + 13.5)) < kTolerance && std::abs(t->box.top() - label.box.top()) < 1.0)
                number = t;
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text == c.number, c.whole) << number->text.toStdString();
        if (!c.whole) {
            EXPECT_TRUE(number->text.endsWith(QChar(0x2026)));
            EXPECT_TRUE(c.number.startsWith(number->text.chopped(1).trimmed()));
            EXPECT_GE(number->text.size(), 15);
        }
        if (c.designSize)
            EXPECT_EQ(number->font, design);
        else
            EXPECT_GE(number->font.pointSize, 6.0);
        EXPECT_LT(number->font.pointSize, c.designSize ? 9.01 : 9.0);
        EXPECT_EQ(number->font.pointSize == 6.0, !c.whole);
        // The designed box, and the text inside it.
        EXPECT_NEAR(number->box.left(), kMargin + 13.5, kTolerance);
        EXPECT_NEAR(number->box.width(), 24.1, kTolerance);
        EXPECT_LE(metrics.width(number->font, number->text), 24.1 + kTolerance);
        // Same baseline as the label beside it.
        EXPECT_NEAR(number->box.top() + metrics.ascent(number->font), label.box.top() + metrics.ascent(label.font), kTolerance);
    }
    const auto outline = report::buildOutline(pages);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].children.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(outline[0].children[i].text, cases[i].number + QStringLiteral(" · Picanha resfriada"));
}

// One lot number on lots of two products (the demo's line 1 has 36 such): each node names the
// product as well, by its description without the code DESCRICAO_PRODUTO begins with.
TEST(LayoutOutline, EachLotNodeNamesTheLotNumberAndTheProduct)
{
    struct Case {
        const char* product;   // DESCRICAO_PRODUTO (CODIGO_PRODUTO is its leading number, else 10101)
        const char* node;
    } cases[] = {
        {"10101 Coxão Duro", "26345-0001 · Coxão Duro"},
        {"10102 Coxão Mole", "26345-0001 · Coxão Mole"},
        {"Cupim sem código", "26345-0001 · Cupim sem código"},   // not the code: kept whole
        {"10101", "26345-0001 · 10101"},
        {"", "26345-0001"},
    };
    std::vector<Sample> samples;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Sample s;
        s.lot = qint64(i + 1);
        s.lotNumber = QStringLiteral("26345-0001");
        s.product = QString::fromUtf8(cases[i].product);
        s.net = 10.0;
        samples.push_back(s);
    }
    auto reader = makeReader(samples);
    const auto outline = report::buildOutline(generate(reader));
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].children.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(outline[0].children[i].text, QString::fromUtf8(cases[i].node)) << cases[i].product;
}
