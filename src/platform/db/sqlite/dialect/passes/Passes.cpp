#include "Passes.h"

namespace db::sqlite::dialect {

void runPasses(PassContext& c)
{
    static void (*const passes[])(PassContext&) = {
        groupedQueries, renameRoutines, sequenceValues,      setOperators,  dmlForms,     rownumLimits,
        shortCircuits,  distinctWindowCounts, casts,          dateFunctions,  division,            decimalArithmetic, concatenation,
        implicitConversions,            blankPaddedComparisons, sharedWindowSort, nullOrdering, outerJoins,
        scalarSubqueries,               cachedSubqueries, resultNames,    storedValues,
    };
    for (auto pass : passes)
        pass(c);
}

} // namespace db::sqlite::dialect
