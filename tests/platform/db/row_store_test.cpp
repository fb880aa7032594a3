// The fetched rows a query keeps: every kind of value back as the QVariant a query gives, rows
// found again after many more were appended, cached edits.
#include "platform/db/RowStore.h"
#include "platform/db/CivilTime.h"
#include "platform/db/oracle/OracleDate.h"
#include <QDateTime>
#include <gtest/gtest.h>

using db::CellKind;
using db::RowStore;

namespace {

QString textOf(int row)
{
    // Lengths from 0 to 40, so that the blocks' texts grow unevenly.
    return QStringLiteral("r%1-").arg(row).repeated(row % 5 * 2).left(row % 41);
}

} // namespace

TEST(RowStore, EveryKindReadsBackAsTheQueryValue)
{
    RowStore rows;
    rows.reset(11);
    rows.appendRow();   // a new row's cells are null until set
    rows.setInteger(1, -9007199254740993LL);
    rows.setFloat(2, 2.5);
    rows.setDayCount(3, 19758.5625);
    const QByteArray accented = QStringLiteral("ação").toUtf8();
    rows.setText(4, accented.constData(), accented.size());
    rows.setText(5, "label 12345678", 14);
    // ASCII but for the end of the first eight bytes, or but for the bytes after them.
    rows.setText(6, "abcdefg\xc3\xa9", 9);
    rows.setText(7, "abcdefghi\xc3\xa9", 11);
    rows.setText(8, "", 0);
    rows.setBlob(9, "\0\1\2", 3);
    rows.setBlob(10, nullptr, 0);

    const struct {
        CellKind kind;
        int typeId;
        QVariant value;
    } expected[] = {
        {CellKind::Null, QMetaType::UnknownType, QVariant()},
        {CellKind::Integer, QMetaType::LongLong, QVariant(qlonglong(-9007199254740993LL))},
        {CellKind::Float, QMetaType::Double, QVariant(2.5)},
        {CellKind::DayCount, QMetaType::QDateTime, QVariant(db::civilDateTime(QDate(2024, 2, 5), QTime(13, 30)))},
        {CellKind::Text, QMetaType::QString, QVariant(QStringLiteral("ação"))},
        {CellKind::AsciiText, QMetaType::QString, QVariant(QStringLiteral("label 12345678"))},
        {CellKind::Text, QMetaType::QString, QVariant(QStringLiteral("abcdefgé"))},
        {CellKind::Text, QMetaType::QString, QVariant(QStringLiteral("abcdefghié"))},
        {CellKind::AsciiText, QMetaType::QString, QVariant(QString())},
        {CellKind::Blob, QMetaType::QByteArray, QVariant(QByteArray("\0\1\2", 3))},
        {CellKind::Blob, QMetaType::QByteArray, QVariant(QByteArray())},
    };
    ASSERT_EQ(rows.size(), 1);
    const RowStore::RowRef row = rows.row(0);
    for (int f = 0; f < 11; ++f) {
        const auto& e = expected[f];
        EXPECT_EQ(row.kind(f), e.kind) << f;
        const QVariant v = rows.variant(0, f);
        EXPECT_EQ(v.typeId(), e.typeId) << f;
        EXPECT_EQ(v, e.value) << f;
    }
    EXPECT_TRUE(rows.variant(0, 0).isNull());
    EXPECT_FALSE(rows.variant(0, 8).isNull());   // an empty text is a value, as SQLite gives it
    EXPECT_EQ(row.dateTime(3), db::sqlite::fromDayCount(19758.5625));
}

TEST(RowStore, RowsStayWhereTheyWereWhileManyMoreAreAppended)
{
    RowStore rows;
    rows.reset(2);
    const auto append = [&](int r) {
        rows.appendRow();
        rows.setInteger(0, r);
        const QByteArray text = textOf(r).toUtf8();
        rows.setText(1, text.constData(), text.size());
    };
    append(0);
    append(1);
    const RowStore::RowRef early = rows.row(1);
    for (int r = 2; r < 2000; ++r)   // several blocks, each buffer reallocated many times
        append(r);

    ASSERT_EQ(rows.size(), 2000);
    EXPECT_EQ(early.integer(0), 1);
    EXPECT_EQ(QString::fromUtf8(early.bytes(1)), textOf(1));
    for (int r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows.variant(r, 0).toLongLong(), r);
        ASSERT_EQ(rows.variant(r, 1).toString(), textOf(r)) << r;
    }
    rows.reset(3);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(rows.width(), 3);
}

// The rows live in chunks of memory that a reset takes again: rows of another width after a
// reset, values larger than a chunk, and a store of many chunks read back whole.
TEST(RowStore, RowsRefilledAfterAResetAndValuesLargerThanAChunkReadBack)
{
    RowStore rows;
    const QByteArray large(300 * 1024, 'x');   // larger than the first chunks
    for (int width : {2, 5, 1}) {
        rows.reset(width);
        for (int r = 0; r < 20000; ++r) {   // a few megabytes: chunks past the first ones
            rows.appendRow();
            rows.setInteger(0, qint64(r) * width);
            if (width > 1) {
                const QByteArray text = r == 700 ? large : textOf(r).toUtf8();
                rows.setText(width - 1, text.constData(), text.size());
            }
        }
        ASSERT_EQ(rows.size(), 20000);
        for (int r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(rows.variant(r, 0).toLongLong(), qint64(r) * width) << width << ' ' << r;
            if (width > 1) {
                ASSERT_EQ(rows.variant(r, width - 1).toString(), r == 700 ? QString::fromLatin1(large) : textOf(r))
                    << width << ' ' << r;
            }
            for (int f = 1; f < width - 1; ++f)
                ASSERT_TRUE(rows.variant(r, f).isNull());
        }
    }
    RowStore moved = std::move(rows);
    EXPECT_EQ(moved.variant(19999, 0).toLongLong(), 19999);
}

TEST(RowStore, ARowTakenBackLeavesTheOthersAsTheyWere)
{
    RowStore rows;
    rows.reset(1);
    const auto append = [&](int r) {
        rows.appendRow();
        rows.setInteger(0, r);
    };
    for (int r = 0; r < 257; ++r)   // the last one alone in a second block
        append(r);
    rows.dropLastRow();
    rows.dropLastRow();
    ASSERT_EQ(rows.size(), 255);
    for (int r = 255; r < 600; ++r)
        append(r);
    ASSERT_EQ(rows.size(), 600);
    for (int r = 0; r < rows.size(); ++r)
        ASSERT_EQ(rows.variant(r, 0).toLongLong(), r) << r;

    rows.reset(1);
    append(7);
    rows.dropLastRow();
    EXPECT_TRUE(rows.empty());
    append(8);
    EXPECT_EQ(rows.variant(0, 0).toLongLong(), 8);
}

TEST(RowStore, AnEditReplacesOneCellOnly)
{
    RowStore rows;
    rows.reset(2);
    for (int r = 0; r < 300; ++r) {
        rows.appendRow();
        rows.setInteger(0, r);
        rows.setText(1, "x", 1);
    }
    const QDateTime when = db::civilDateTime(QDate(2025, 6, 1), QTime(7, 0));
    rows.setVariant(299, 1, when);
    rows.setVariant(3, 0, QStringLiteral("three"));
    rows.setVariant(3, 0, QVariant());   // edited again: the last value stands

    EXPECT_EQ(rows.row(299).kind(1), CellKind::Edited);
    EXPECT_EQ(rows.variant(299, 1), QVariant(when));
    EXPECT_EQ(rows.variant(299, 0), QVariant(qlonglong(299)));
    EXPECT_TRUE(rows.variant(3, 0).isNull());
    EXPECT_EQ(rows.variant(3, 1), QVariant(QStringLiteral("x")));
    EXPECT_EQ(rows.variant(4, 0), QVariant(qlonglong(4)));
}
