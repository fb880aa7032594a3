// The page store: pages kept on disk read back as they were made, little held in memory, and a
// store that cannot be written said plainly.
#include "ReportTestSupport.h"
#include "platform/report/Generator.h"
#include "platform/report/PageStore.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/ReportError.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace report {
namespace {

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page with every kind of item, values a careless encoding would change: an unfilled
// rectangle (invalid colour), a translucent colour, late texts, a picture, a ticked box, a
// text with characters beyond Latin-1, an outline.
PagePtr everyKindOfItem(int number, const QImage& logo)
{
    auto page = std::make_shared<Page>();
    page->number = number;
    page->size = QSizeF(297, 210);
    page->margins = QMarginsF(6.35, 5.1, 6.35, 7.25);
    FontStyle bold{QStringLiteral("Liberation Sans"), 7.5, true, false, true};
    page->items.emplace_back(TextItem{QRectF(10.125, 20.0625, 50.3, 3.7), QStringLiteral("Lote L010203-0004 → ½ kg ✓"),
                                      bold, QColor(10, 20, 30), Qt::AlignRight | Qt::AlignVCenter, LateText::None});
    page->items.emplace_back(TextItem{QRectF(250, 200, 14.3, 3), QString(), FontStyle{}, Qt::black, Qt::AlignRight,
                                      LateText::PageOfPages});
    page->items.emplace_back(LineItem{QPointF(6.35, 30.1), QPointF(290.65, 30.1), 1.5, QColor(0, 0, 255, 128)});
    page->items.emplace_back(RectItem{QRectF(6.35, 40, 100, 8), QColor(), QColor(Qt::darkGray), 0.25});
    page->items.emplace_back(RectItem{QRectF(6.35, 50, 100, 8), QColor(230, 230, 230), QColor(), 0.75});
    page->items.emplace_back(ImageItem{QRectF(7, 8, 30, 12), QRectF(7, 8, 25, 12), logo});
    page->items.emplace_back(CheckBoxItem{QRectF(120, 40, 3, 3), true, QColor(Qt::red)});
    page->outline.push_back(OutlineEntry{QStringLiteral("Lote 1007"), 0, 40.5});
    page->outline.push_back(OutlineEntry{QStringLiteral("Produto 10104"), 1, 48.25});
    return page;
}

QImage logoImage()
{
    QImage logo(40, 16, QImage::Format_ARGB32);
    logo.fill(QColor(200, 30, 30, 180));
    return logo;
}

TEST(PageStore, PagesReadBackDrawTheSameAsTheyWereMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MemoryReader rows = test::sampleRows(40, 17);
    Generator generator(test::sampleLayout(), &rows, {test::brazilian(), test::printedAt()});
    std::vector<PagePtr> made = generator.run();
    ASSERT_GT(made.size(), 8u);
    const QImage logo = logoImage();
    made.push_back(everyKindOfItem(static_cast<int>(made.size()) + 1, logo));

    PageStore store(2);
    for (const PagePtr& page : made)
        store.add(page);
    ASSERT_EQ(store.count(), static_cast<int>(made.size()));
    std::vector<PagePtr> readBack;
    // Backwards, so every page but the last two comes from the file.
    for (int n = store.count(); n >= 1; --n)
        readBack.insert(readBack.begin(), store.page(n));

    PdfDevice::write(made, dir.filePath("made.pdf"), PdfInfo{"T", "C", test::printedAt()});
    PdfDevice::write(readBack, dir.filePath("read.pdf"), PdfInfo{"T", "C", test::printedAt()});
    const QByteArray a = contents(dir.filePath("made.pdf")), b = contents(dir.filePath("read.pdf"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a == b) << "a page read back draws differently";

    // What the PDF cannot tell apart: the kind of colour, the picture's identity, the outline.
    const Page& page = *store.page(store.count());
    const Page& original = *made.back();
    ASSERT_EQ(page.items.size(), original.items.size());
    EXPECT_EQ(page.margins, original.margins);
    const auto& text = std::get<TextItem>(page.items[0]);
    EXPECT_EQ(text.text, QStringLiteral("Lote L010203-0004 → ½ kg ✓"));
    EXPECT_EQ(text.font, std::get<TextItem>(original.items[0]).font);
    EXPECT_EQ(text.alignment, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(std::get<TextItem>(page.items[1]).late, LateText::PageOfPages);
    EXPECT_EQ(std::get<LineItem>(page.items[2]).color.alpha(), 128);
    EXPECT_FALSE(std::get<RectItem>(page.items[3]).fill.isValid());
    EXPECT_FALSE(std::get<RectItem>(page.items[4]).border.isValid());
    EXPECT_EQ(std::get<ImageItem>(page.items[5]).image.cacheKey(), logo.cacheKey()) << "one picture, kept once";
    EXPECT_EQ(std::get<ImageItem>(page.items[5]).clip, QRectF(7, 8, 25, 12));
    EXPECT_TRUE(std::get<CheckBoxItem>(page.items[6]).checked);
    ASSERT_EQ(page.outline.size(), 2u);
    EXPECT_EQ(page.outline[1].text, QStringLiteral("Produto 10104"));
    EXPECT_EQ(page.outline[1].level, 1);
    EXPECT_EQ(page.outline[1].y, 48.25);
    EXPECT_EQ(store.page(0), nullptr);
    EXPECT_EQ(store.page(store.count() + 1), nullptr);
}

TEST(PageStore, HoldsOnlyThePagesLastInUse)
{
    MemoryReader rows = test::sampleRows(60, 17);
    Generator generator(test::sampleLayout(), &rows, {test::brazilian(), test::printedAt()});
    PageStore store(3);
    std::vector<std::weak_ptr<const Page>> added;
    while (PagePtr page = generator.next()) {
        store.add(page);
        added.emplace_back(page);
    }
    ASSERT_GT(added.size(), 12u);
    EXPECT_EQ(store.pagesInMemory(), 3);
    for (size_t i = 0; i + 3 < added.size(); ++i)
        EXPECT_TRUE(added[i].expired()) << "page " << i + 1 << " is still in memory";
    // Far smaller on disk than in memory (a sample page holds a few hundred items).
    EXPECT_LT(store.storedBytes() / store.count(), 8 * 1024);

    // Reading a page back brings it in and sends the least recently used one out.
    const PagePtr first = store.page(1);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(store.pagesInMemory(), 3);
    EXPECT_EQ(store.page(1), first) << "a page in use is not read twice";

    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.page(1), nullptr);
}

TEST(PageStore, ATemporaryFolderThatCannotBeWrittenIsAClearError)
{
    // A file where the temporary folder should be: nothing can be created under it, even by root.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile notAFolder(dir.filePath("tmp"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", notAFolder.fileName().toLocal8Bit());
    PageStore store;
    try {
        store.add(everyKindOfItem(1, logoImage()));
        ADD_FAILURE() << "a store that cannot be written must say so";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("arquivo temporário"))) << e.what();
    }
    EXPECT_EQ(store.count(), 0);
    qputenv("TMPDIR", saved);
    if (saved.isEmpty())
        qunsetenv("TMPDIR");
    store.add(everyKindOfItem(1, logoImage()));
    EXPECT_EQ(store.count(), 1);
}

} // namespace
} // namespace report
