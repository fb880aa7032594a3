#pragma once
#include "../Outline.h"
#include "../Text.h"
#include <unordered_set>

// The rewrite passes, in the order they run: each turns one Oracle form into what SQLite runs,
// replacing token ranges of the text. Passes that wrap a whole expression run after the passes
// that rebuild one, so that the wrapper holds the rebuilt form.
namespace db::sqlite::dialect {

void groupedQueries(PassContext& c);       // GROUP BY and aggregates only where Oracle takes them
void renameRoutines(PassContext& c);       // package members, SYSDATE, USER, parameters, '' as NULL
void sequenceValues(PassContext& c);       // seq.NEXTVAL and seq.CURRVAL
void setOperators(PassContext& c);         // MINUS, UNIQUE, ^=
void dmlForms(PassContext& c);             // DELETE without FROM, UPDATE and DELETE aliases
void rownumLimits(PassContext& c);         // ROWNUM as a row count limit or a row number
void shortCircuits(PassContext& c);        // COALESCE, NVL2 and DECODE evaluate only what they return
void distinctWindowCounts(PassContext& c); // COUNT(DISTINCT v) OVER (PARTITION BY ...) by dense ranks
void casts(PassContext& c);                // CAST by Oracle's conversions
void dateFunctions(PassContext& c);        // TRUNC, ROUND and TO_CHAR of dates, DATE literals, EXTRACT, TRIM
void division(PassContext& c);             // / as Oracle divides
void decimalArithmetic(PassContext& c);    // + - * on numbers as NUMBER's decimals
void concatenation(PassContext& c);        // || chains
void implicitConversions(PassContext& c);  // Oracle's implicit date, number and text conversions
void blankPaddedComparisons(PassContext& c);  // CHAR values and text literals compare blank-padded
void sharedWindowSort(PassContext& c);     // whole-partition aggregates sorted as the ORDER BY, sorted once
void nullOrdering(PassContext& c);         // nulls sort as Oracle sorts them
void outerJoins(PassContext& c);           // (+) as LEFT JOIN
void scalarSubqueries(PassContext& c);     // a second row of a scalar subquery is ORA-01427
void cachedSubqueries(PassContext& c);     // a correlated scalar subquery runs once per outer values
void resultNames(PassContext& c);          // rewritten result columns keep Oracle's names
void storedValues(PassContext& c);         // INSERT and UPDATE values fitted to their columns' declared types

// The divisions and + - * chains whose value an arithmetic function or a comparison reads, and
// that hold a quotient: they hand it on with NUMBER's 38 digits (ORA_QUOT, ORA_ADDQ, ORA_MULQ),
// which a double does not hold.
std::unordered_set<const Expr*> exactOperands(const PassContext& c);

// All of them, in order.
void runPasses(PassContext& c);

} // namespace db::sqlite::dialect
