// A report reading an open query through the reader: all columns, or declared fields found by name.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/QueryReader.h"
#include "platform/report/ReportError.h"
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh database in a temporary directory holding table lote with three rows, and
// a select on it that the test itself opens.
class QueryReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Rowsets of 2: a unidirectional reading of the 3 rows lets rows go.
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=tester"),
                            QStringLiteral("PASSWORD=x"), QStringLiteral("ROWSET SIZE=2")});
        // The setup query reaches the database by its name, kDatabase, not through the database
        // object.
        db::Query q(kDatabase);
        q.setText(QStringLiteral("create table lote (id number, nome varchar2(10), peso number)"));
        q.execute();
        q.setText(QStringLiteral("insert into lote values (:id, :nome, :peso)"));
        // Rows are id i, name Li and weight i × 1.5, so the weights are 1.5, 3 and 4.5.
        for (int i = 1; i <= 3; ++i) {
            q.setFloat(QStringLiteral("id"), i);
            q.setString(QStringLiteral("nome"), QStringLiteral("L%1").arg(i));
            q.setFloat(QStringLiteral("peso"), i * 1.5);
            q.execute();
        }
        query.setText(QStringLiteral("select peso, id, nome from lote order by id"));
    }

    // Every row as "value|value|..." by the reader's fields.
    static QStringList readAll(report::DataReader& reader)
    {
        QStringList rows;
        // Rewinding first makes every call start at the first row, even after an earlier full
        // reading.
        reader.rewind();
        while (reader.next()) {
            QStringList values;
            for (int f = 0; f < reader.fieldNames().size(); ++f)
                values << reader.value(f).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Returns the ReportError's message, or an empty string when the action throws nothing; other
    // exceptions pass through.
    static QString errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const report::ReportError& e) {
            return e.message();
        }
        return {};
    }

    // Declared before database and query, which are initialized from it in declaration order.
    const QString kDatabase = QStringLiteral("Leitura");
    QTemporaryDir dir;
    db::Database database{kDatabase};
    db::Query query{kDatabase};
};

} // namespace

TEST_F(QueryReaderTest, WithoutDeclaredFieldsReadsTheQuerysColumnsInOrder)
{
    // The reader is made before the query is opened; the column names come from the open query,
    // upper-cased as the database reports them.
    report::QueryReader reader(query);
    query.open();
    EXPECT_EQ(reader.fieldNames(), (QStringList{QStringLiteral("PESO"), QStringLiteral("ID"), QStringLiteral("NOME")}));
    EXPECT_EQ(readAll(reader), (QStringList{QStringLiteral("1.5|1|L1"), QStringLiteral("3|2|L2"),
                                            QStringLiteral("4.5|3|L3")}));
    EXPECT_FALSE(reader.next());
    // A field index past the last gives a null value rather than an error.
    EXPECT_TRUE(reader.value(3).isNull());   // past the last field
    // Read again from the start.
    EXPECT_EQ(readAll(reader).size(), 3);
}

TEST_F(QueryReaderTest, DeclaredFieldsAreFoundByNameWhateverTheColumnOrder)
{
    // The declared names keep their own spelling in fieldNames, yet match the columns NOME and ID
    // whatever the case.
    report::QueryReader reader(query, {QStringLiteral("Nome"), QStringLiteral("id")});
    EXPECT_EQ(reader.fieldNames(), (QStringList{QStringLiteral("Nome"), QStringLiteral("id")}));
    query.open();
    EXPECT_EQ(readAll(reader), (QStringList{QStringLiteral("L1|1"), QStringLiteral("L2|2"), QStringLiteral("L3|3")}));

    // The statement changes its column order: the next reading maps the fields again.
    query.setText(QStringLiteral("select nome, peso, id from lote where id > 1 order by id desc"));
    // Reopening with another column order; readAll's rewind finds the fields again by name.
    query.open();
    EXPECT_EQ(readAll(reader), (QStringList{QStringLiteral("L3|3"), QStringLiteral("L2|2")}));
}

TEST_F(QueryReaderTest, AUniDirectionalQueryIsReadAgainByRunningItAgain)
{
    report::QueryReader reader(query, {QStringLiteral("id")});
    query.setUniDirectional(true);
    query.open();
    EXPECT_EQ(readAll(reader), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // With rowsets of 2 and three rows read forward, rows already passed have been released.
    EXPECT_TRUE(query.rowsLetGo());   // one rowset held at a time

    db::Query change(kDatabase);
    change.setText(QStringLiteral("delete from lote where id = 2"));
    change.execute();
    // The deleted row is missing, so the second reading ran the statement again rather than
    // replaying held rows.
    EXPECT_EQ(readAll(reader), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
}

TEST_F(QueryReaderTest, MissingFieldOrClosedQueryIsAnErrorNamingIt)
{
    report::QueryReader reader(query, {QStringLiteral("ID"), QStringLiteral("DATA_LOTE")});
    EXPECT_EQ(errorOf([&] { reader.rewind(); }), QStringLiteral("A consulta do relatório não está aberta."));
    query.open();
    // The missing field is reported on rewind once the query is open, not when the reader is made.
    EXPECT_EQ(errorOf([&] { reader.rewind(); }),
              QStringLiteral("O campo \"DATA_LOTE\" não existe na consulta do relatório."));

    report::QueryReader all(query);
    query.close();
    // Closing the query after making a reader makes next() fail with the same message as never
    // opening it.
    EXPECT_EQ(errorOf([&] { all.next(); }), QStringLiteral("A consulta do relatório não está aberta."));
}
