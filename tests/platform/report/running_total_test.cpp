/*
 * RunningTotal is checked as a running sum or count of QVariant values. While every input is a
 * whole number the sum stays an exact LongLong. It goes on as a double once a fraction arrives or
 * the integer range is passed. Nulls and unreadable strings add nothing, while padded numeric
 * strings are read as numbers, and fractional sums must not drift. Count counts every non-null
 * value, and reset clears the total along with any earlier switch to floating point.
 */
#include "platform/report/RunningTotal.h"
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace report {
namespace {

QVariant sumOf(const std::vector<QVariant>& values)
{
    RunningTotal total(TotalKind::Sum);
    for (const QVariant& v : values)
        total.add(v);
    return total.value();
}

TEST(RunningTotal, WholeNumbersAddUpExactlyAsIntegers)
{
    const QVariant sum = sumOf({qlonglong(1), qlonglong(2), QVariant(), qlonglong(3)});
    EXPECT_EQ(sum.metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(sum.toLongLong(), 6);
    // Beyond what a double holds exactly.
    EXPECT_EQ(sumOf({qlonglong(9007199254740993LL), qlonglong(1)}).toLongLong(), 9007199254740994LL);
}

TEST(RunningTotal, FractionsDoNotDrift)
{
    std::vector<QVariant> tenths(10, 0.1);
    EXPECT_EQ(sumOf(tenths).toDouble(), 1.0);   // a plain running sum gives 0.9999999999999999

    // A small weight between two large ones survives.
    EXPECT_DOUBLE_EQ(sumOf({1e15, 0.001, -1e15}).toDouble(), 0.001);

    std::vector<QVariant> many(100000, 0.001);
    EXPECT_EQ(sumOf(many).toDouble(), 100.0);
}

TEST(RunningTotal, MixedIntegersAndFractions)
{
    // The padded string counts as 1.5 and the unreadable one adds nothing: 2 + 0.25 + 1.5 = 3.75.
    EXPECT_DOUBLE_EQ(sumOf({qlonglong(2), 0.25, QString(" 1.5 "), QString("n/a")}).toDouble(), 3.75);
}

TEST(RunningTotal, IntegerOverflowCarriesOnInFloatingPoint)
{
    const QVariant sum = sumOf({std::numeric_limits<qlonglong>::max(), qlonglong(1)});
    EXPECT_EQ(sum.metaType().id(), QMetaType::Double);
    // The maximum plus one is 2^63, past the integer range, so the total goes on as a double.
    EXPECT_DOUBLE_EQ(sum.toDouble(), 9223372036854775808.0);
}

TEST(RunningTotal, CountSkipsNullsAndResetStartsOver)
{
    RunningTotal count(TotalKind::Count);
    for (const QVariant& v : {QVariant("a"), QVariant(), QVariant(0.0), QVariant(QString())})
        count.add(v);
    EXPECT_EQ(count.value().toLongLong(), 3);
    count.reset();
    EXPECT_EQ(count.value().toLongLong(), 0);

    // After reset an integer total is LongLong again, so reset also forgets the earlier switch to
    // floating point.
    RunningTotal sum;
    sum.add(2.5);
    sum.reset();
    sum.add(qlonglong(4));
    EXPECT_EQ(sum.value().metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(sum.value().toLongLong(), 4);
}

} // namespace
} // namespace report
