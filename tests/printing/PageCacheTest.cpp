#include "platform/report/viewer/PageCache.h"
#include <gtest/gtest.h>

namespace {

using report::PageCache;

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

constexpr qsizetype kImageBytes = 100 * 100 * 4;

TEST(PageCache, KeepsThePagesMostRecentlyUsedWithinItsBudget)
{
    PageCache cache(3 * kImageBytes);
    const QSize size(100, 100);
    for (int page = 1; page <= 3; ++page)
        cache.insert({page, size, 0}, filled(size, qRgb(page, 0, 0)));
    // Page 1 is looked at again, so page 2 is now the oldest and goes first.
    ASSERT_NE(cache.find({1, size, 0}), nullptr);
    cache.insert({4, size, 0}, filled(size, qRgb(4, 0, 0)));

    EXPECT_EQ(cache.size(), 3);
    EXPECT_LE(cache.bytes(), 3 * kImageBytes);
    EXPECT_EQ(cache.find({2, size, 0}), nullptr);
    for (int page : {1, 3, 4}) {
        const QImage* held = cache.find({page, size, 0});
        ASSERT_NE(held, nullptr) << "page " << page;
        EXPECT_EQ(qRed(held->pixel(0, 0)), page);
    }
}

TEST(PageCache, ADifferentSizeOrPageCountIsAnotherImage)
{
    PageCache cache(10 * kImageBytes);
    cache.insert({1, QSize(100, 100), 0}, filled(QSize(100, 100), qRgb(1, 0, 0)));
    EXPECT_EQ(cache.find({1, QSize(120, 120), 0}), nullptr) << "another zoom";
    EXPECT_EQ(cache.find({1, QSize(100, 100), 12}), nullptr) << "the page count now known";
    EXPECT_NE(cache.find({1, QSize(100, 100), 0}), nullptr);
}

TEST(PageCache, AnImageAboveTheBudgetIsStillKeptAlone)
{
    PageCache cache(kImageBytes / 2);
    cache.insert({1, QSize(100, 100), 0}, filled(QSize(100, 100), qRgb(1, 0, 0)));
    cache.insert({2, QSize(100, 100), 0}, filled(QSize(100, 100), qRgb(2, 0, 0)));
    EXPECT_EQ(cache.size(), 1);
    EXPECT_NE(cache.find({2, QSize(100, 100), 0}), nullptr);
    cache.clear();
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.bytes(), 0);
}

} // namespace
