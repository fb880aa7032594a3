#pragma once
#include <QRegularExpression>
#include <QString>

// Oracle's regular expressions in QRegularExpression's terms. Oracle takes POSIX extended
// expressions (bracket expressions with [:class:], [=e=] and [.c.], intervals, back references
// \1..\9) and Perl's \d \w \s \A \Z \z and lazy quantifiers, and matches them with a backtracking
// engine: of two alternatives the first that matches wins, as in Perl and PCRE (not POSIX's
// leftmost-longest). The match parameter's letters: i and c (the last one wins), n ('.' matches
// a newline), m (^ and $ at each line), x (blanks of the pattern ignored).
namespace db::sqlite {

struct OracleRegexp {
    QRegularExpression re;
    int subexpressions = 0;   // the pattern's parenthesised groups
};

// The pattern compiled under the match parameter (null or empty: none). Throws DbError with
// Oracle's code for what Oracle rejects (ORA-12725 unmatched parentheses, ORA-12726 unmatched
// bracket, ORA-12727 back reference, ORA-12728 range, ORA-12729 character class, ORA-12732
// interval, ORA-12733 too long, ORA-01760 a letter no match parameter has), and with ORA-03001
// for Perl syntax Oracle's reference does not give a meaning to here ((?...), \b, \n...).
OracleRegexp compileOracleRegexp(const QString& pattern, const QString& matchParameter);

// The same, compiled once per distinct pattern and parameter on this thread: a statement that
// runs one pattern over a million rows compiles it once.
const OracleRegexp& cachedOracleRegexp(const QString& pattern, const QString& matchParameter);

} // namespace db::sqlite
