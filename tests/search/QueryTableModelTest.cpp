// The grid's model over a query: rows on demand, the query's row kept, values as shown.
#include "SearchTestSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/QueryTableModel.h"
#include <QLocale>
#include <QSignalSpy>

using searchtest::DatabaseFixture;
using ui::QueryTableModel;

namespace {

// model holds the query by reference, so query is declared before it. It is therefore built first
// and destroyed last. The numbers table gives row r the value n = r + 1 and the text "linha n",
// 10000 rows in all.
class QueryTableModelTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        searchtest::createNumbers();
        // Only the text is set here; each test opens the query inside model.change.
        query.setText(QStringLiteral("select n, texto from numeros order by n"));
    }

    db::Query query;
    QueryTableModel model{query};
};

} // namespace

// Opening shows exactly one rowset. Each fetchMore adds one more rowset and signals it as a single
// insertion. For example, with a rowset of 50 the insertion covers rows 50 to 99, and row 99 shows
// n = 100.
TEST_F(QueryTableModelTest, OpensWithOneRowsetAndFetchesTheRestOnDemand)
{
    model.change([&] { query.open(); });
    const int rowset = query.rowsetSize();
    ASSERT_GT(rowset, 0);
    EXPECT_EQ(model.rowCount(), rowset);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_TRUE(model.canFetchMore({}));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * rowset);
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries the parent, the first row and the last row, so indices 1 and 2 are the
    // inserted bounds.
    EXPECT_EQ(inserted[0][1].toInt(), rowset);
    EXPECT_EQ(inserted[0][2].toInt(), 2 * rowset - 1);
    EXPECT_EQ(model.data(model.index(2 * rowset - 1, 0)).toString(), QString::number(2 * rowset));

    // Fetching until canFetchMore is false reaches all 10000 rows and leaves the query marked as
    // fully fetched.
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 10000);
    EXPECT_TRUE(query.allFetched());
    EXPECT_EQ(model.data(model.index(9999, 1)).toString(), QStringLiteral("linha 10000"));
}

// The query's rows count from 0, so row 5 holds n = 6. fetchMore moves through the query to read
// rows, and it must put the query back on the row it was on before.
TEST_F(QueryTableModelTest, FetchingKeepsTheQuerysCurrentRow)
{
    model.change([&] { query.open(); });
    ASSERT_TRUE(query.moveTo(5));
    model.fetchMore({});
    EXPECT_EQ(query.recNo(), 5);
    EXPECT_EQ(query.field(0).asInteger(), 6);
}

// Moving past the first rowset makes the query fetch rows on its own, which the model does not yet
// show. fetchMore then only exposes those rows: the model's count rises to the fetched count while
// the query's fetched count stays the same.
TEST_F(QueryTableModelTest, RowsTheQueryFetchedItselfReachTheViewsWithoutFetchingTwice)
{
    model.change([&] { query.open(); });
    const int rowset = query.rowsetSize();
    ASSERT_TRUE(query.moveTo(rowset + 3));   // the query's own navigation fetches a rowset
    const int fetched = query.fetchedCount();
    EXPECT_EQ(model.rowCount(), rowset);
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), fetched);
    EXPECT_EQ(query.fetchedCount(), fetched);
}

// When the open inside change throws, the exception passes through change. The model is still left
// with no rows, no columns and nothing to fetch, so views never show the previous result against a
// failed query.
TEST_F(QueryTableModelTest, AFailedChangeLeavesAnEmptyTableAndPropagates)
{
    model.change([&] { query.open(); });
    query.setText(QStringLiteral("select n from tabela_que_nao_existe"));
    EXPECT_THROW(model.change([&] { query.open(); }), db::DbError);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_FALSE(model.canFetchMore({}));
}

// Column titles come from the field aliases. A doubled quote inside a quoted alias shows as one
// quote.
TEST_F(QueryTableModelTest, TitlesAreFieldNamesAndTheIndicatorMarksOneRow)
{
    query.setText(QStringLiteral("select n \"Código\", texto \"Nome \"\"X\"\"\" from numeros"));
    model.change([&] { query.open(); });
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome \"X\""));

    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    model.setIndicatorRow(3);
    model.setIndicatorRow(7);
    EXPECT_EQ(changed.count(), 3);   // row 3 marked; row 3 cleared and row 7 marked
    // Only the marked row carries header text; its neighbours and other rows stay empty.
    for (int row : {0, 3, 6, 8})
        EXPECT_TRUE(model.headerData(row, Qt::Vertical).toString().isEmpty()) << row;
    EXPECT_FALSE(model.headerData(7, Qt::Vertical).toString().isEmpty());

    // a new result set starts unmarked
    model.change([&] { query.open(); });
    EXPECT_EQ(model.indicatorRow(), -1);
}

// displayText follows the default QLocale: a decimal comma under pt-BR and a point under en-US. A
// whole double shows without decimals, a time of midnight shows the date alone, bytes show as
// "(BLOB)" and a null shows as empty. These checks are EXPECT rather than ASSERT, so the saved
// default is restored even when one fails.
TEST(QueryTableModelText, ShowsValuesInTheWorkstationsFormat)
{
    // A default-constructed QLocale copies the current default, which is restored at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Case {
        QVariant value;
        QString shown;
    };
    const Case cases[] = {
        {QVariant(), ""},
        {QVariant(QStringLiteral("Frango")), "Frango"},
        {QVariant(qlonglong(42)), "42"},
        {QVariant(2.5), "2,5"},
        {QVariant(3.0), "3"},
        {QVariant(QDateTime(QDate(2026, 3, 9), QTime(0, 0))), "09/03/2026"},
        {QVariant(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7))), "09/03/2026 14:05:07"},
        {QVariant(QByteArray("\x01\x02", 2)), "(BLOB)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryTableModel::displayText(c.value), c.shown) << c.shown.toStdString();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(QueryTableModel::displayText(QVariant(2.5)), QStringLiteral("2.5"));
    QLocale::setDefault(saved);
}
