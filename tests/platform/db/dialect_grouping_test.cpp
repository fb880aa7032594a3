// Grouped queries as Oracle checks them, through the embedded driver. SQL Language Reference,
// "Aggregate Functions": they appear in select lists, ORDER BY and HAVING, and group the query
// (without GROUP BY, into one group); "SELECT", group_by_clause. Error messages ORA-00979 (an
// expression neither in GROUP BY, nor in an aggregate, nor a constant, in the SELECT, ORDER BY
// or HAVING clause), ORA-00937 (a select list with an aggregate and a column, without GROUP BY)
// and ORA-00934 (an aggregate in WHERE, GROUP BY, a join condition or a written value). A
// subquery reads the grouped block's columns once per group: only GROUP BY expressions; the
// columns of enclosing blocks are constants to a block.
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class GroupingTest : public OracleCaseTest {
protected:
    void SetUp() override
    {
        OracleCaseTest::SetUp();
        exec(QStringLiteral("create table zepra.pesagem (id number(4), lote varchar2(10), peso number(10,3))"));
        exec(QStringLiteral("insert into zepra.pesagem values (1, 'L1', 2.5)"));
        exec(QStringLiteral("insert into zepra.pesagem values (2, 'L1', 10)"));
        exec(QStringLiteral("insert into zepra.pesagem values (3, 'L2', 4)"));
        exec(QStringLiteral("insert into zepra.pesagem values (4, 'l2', 4)"));
    }
};

// A column outside an aggregate in a query without GROUP BY: ORA-00937; one that is not a
// GROUP BY expression: ORA-00979.
const OracleCase kNotGrouped[] = {
    {"select lote, count(*) from zepra.pesagem", "ORA-00937: not a single-group group function"},
    {"select case when peso > 3 then count(*) end from zepra.pesagem", "ORA-00937"},
    {"select lote from zepra.pesagem order by count(*)", "ORA-00937"},
    {"select * from zepra.pesagem having count(*) > 1", "ORA-00937"},
    {"select id from zepra.pesagem group by lote", "ORA-00979: not a GROUP BY expression"},
    {"select peso from zepra.pesagem group by peso * 2", "ORA-00979"},
    {"select * from zepra.pesagem group by lote", "ORA-00979"},
    {"select lote, sum(peso) over () from zepra.pesagem group by lote", "ORA-00979"},
    {"select lote from zepra.pesagem group by lote having peso > 3", "ORA-00979"},
    {"select lote, count(*) from zepra.pesagem group by lote order by peso", "ORA-00979"},
    // The subquery reads the block's id once per group of lote.
    {"select p.lote, (select count(*) from zepra.pesagem q where q.id = p.id) from zepra.pesagem p group by p.lote",
     "ORA-00979"},
};

// Aggregates where rows are chosen, grouped or written: ORA-00934.
const OracleCase kAggregateNotAllowed[] = {
    {"select lote from zepra.pesagem where count(*) > 1 group by lote", "ORA-00934: group function is not allowed here"},
    {"select count(*) from zepra.pesagem group by count(*)", "ORA-00934"},
    {"select a.id from zepra.pesagem a join zepra.pesagem b on max(b.id) = a.id", "ORA-00934"},
    {"update zepra.pesagem set peso = max(peso)", "ORA-00934"},
    {"delete from zepra.pesagem where sum(peso) > 1", "ORA-00934"},
};

// What Oracle takes: GROUP BY expressions however the columns are qualified, expressions built
// from them, aggregates of anything, constants, binds, and columns of enclosing blocks.
const OracleCase kGrouped[] = {
    {"select lote, count(*), sum(peso) from zepra.pesagem group by lote order by lote", "L1|2|12.5;L2|1|4;l2|1|4"},
    {"select upper(lote), count(*) from zepra.pesagem group by upper(lote) order by 1", "L1|2;L2|2"},
    {"select p.lote || '-' || count(*) from zepra.pesagem p group by lote order by p.lote", "L1-2;L2-1;l2-1"},
    {"select peso * 2, count(*) from zepra.pesagem group by peso * 2 order by peso*2 desc", "20|1;8|2;5|1"},
    {"select peso * 2 + 1 from zepra.pesagem group by peso order by 1", "6;9;21"},
    {"select count(*), 1, 'x', sysdate - sysdate, max(lote) from zepra.pesagem", "4|1|x|0|l2"},
    {"select count(*) from zepra.pesagem having count(*) > 1", "4"},
    {"select count(*) from zepra.pesagem having count(*) > 9", ""},
    {"select lote from zepra.pesagem group by lote having count(*) > 1 and max(peso) > 5", "L1"},
    {"select lote, count(*) from zepra.pesagem group by lote order by count(*) desc, max(id)", "L1|2;L2|1;l2|1"},
    {"select lote n, count(distinct peso) from zepra.pesagem group by lote order by n", "L1|2;L2|1;l2|1"},
    {"select case when count(*) > 1 then 'v' else lote end from zepra.pesagem group by lote order by 1", "L2;l2;v"},
    {"select lote, sum(count(*)) over () from zepra.pesagem group by lote order by lote", "L1|4;L2|4;l2|4"},
    {"select p.lote, (select count(*) from zepra.pesagem q where q.lote = p.lote) from zepra.pesagem p"
     " group by p.lote order by 1",
     "L1|2;L2|1;l2|1"},
    {"select p.id from zepra.pesagem p where p.peso = (select max(q.peso) from zepra.pesagem q where q.lote = p.lote)"
     " order by p.id",
     "2;3;4"},
    {"select x.lote, x.n from (select lote, count(*) n from zepra.pesagem group by lote) x where x.n > 1", "L1|2"},
    {"select lote from zepra.pesagem group by lote union select lote from zepra.pesagem order by 1", "L1;L2;l2"},
    {"select id from zepra.pesagem where lote in (select lote from zepra.pesagem group by lote having count(*) > 1)"
     " order by id",
     "1;2"},
};

TEST_F(GroupingTest, ColumnsOutsideTheGroupsAreRefused)
{
    expectOracle(kNotGrouped);
}

TEST_F(GroupingTest, AggregatesOnlyWhereOracleTakesThem)
{
    expectOracle(kAggregateNotAllowed);
}

TEST_F(GroupingTest, GroupedExpressionsConstantsAndOuterColumnsAreTaken)
{
    expectOracle(kGrouped);
    // A bind is a constant to the groups.
    EXPECT_EQ(show(rows(QStringLiteral("select :k, count(*) from zepra.pesagem group by lote order by lote"),
                        {number(QStringLiteral("k"), 7)})),
              QStringLiteral("7|2;7|1;7|1"));
}

} // namespace
