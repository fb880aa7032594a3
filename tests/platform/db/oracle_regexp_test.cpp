// Oracle's regular expressions through the embedded driver: the REGEXP_LIKE condition and the
// REGEXP_SUBSTR, REGEXP_INSTR, REGEXP_REPLACE and REGEXP_COUNT functions, with the examples of
// their pages in Oracle's SQL Language Reference and the operators of its appendix "Oracle
// Regular Expression Support".
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class RegexpTest : public OracleCaseTest {
protected:
    void SetUp() override
    {
        OracleCaseTest::SetUp();
        exec(QStringLiteral("create table nomes (id number, nome varchar2(30))"));
        exec(QStringLiteral("insert into nomes values (1, 'Steven')"));
        exec(QStringLiteral("insert into nomes values (2, 'Stephen')"));
        exec(QStringLiteral("insert into nomes values (3, 'Stevens')"));
        exec(QStringLiteral("insert into nomes values (4, 'Greenberg')"));
        exec(QStringLiteral("insert into nomes values (5, 'Khoo')"));
        exec(QStringLiteral("insert into nomes values (6, null)"));
    }
};

// "REGEXP_LIKE Condition": '^Ste(v|ph)en$' finds Steven and Stephen; '([aeiou])\1' with 'i'
// finds a doubled vowel. A null source or pattern is unknown: no row, also under NOT.
const OracleCase kRegexpLike[] = {
    {"select nome from nomes where regexp_like(nome, '^Ste(v|ph)en$') order by id", "Steven;Stephen"},
    {"select nome from nomes where regexp_like(nome, '([aeiou])\\1', 'i') order by id", "Greenberg;Khoo"},
    {"select count(*) from nomes where not regexp_like(nome, '^ste', 'i')", "2"},
    {"select count(*) from nomes where regexp_like(nome, '')", "0"},
    {"select id from nomes where regexp_like(nome, 'n$') and id < 3 or regexp_like(nome, '^K') order by id", "1;2;5"},
    {"select case when regexp_like('Ação', '^[[:alpha:]]+$') then 'S' else 'N' end from dual", "S"},
    {"select id from nomes where id = 1 and regexp_like(nome, 'STEVEN', 'ci')", "1"},
    {"select id from nomes where id = 1 and regexp_like(nome, 'STEVEN', 'ic')", ""},
};

// REGEXP_LIKE is a condition, not a function: in a select list or as an operand Oracle does not
// know the name (ORA-00904); a match parameter letter it lacks is ORA-01760.
const OracleCase kRegexpLikeIsACondition[] = {
    {"select regexp_like('a', 'a') from dual", "ORA-00904: \"REGEXP_LIKE\": invalid identifier"},
    {"select nvl(regexp_like('a', 'a'), 0) from dual", "ORA-00904: \"REGEXP_LIKE\": invalid identifier"},
    {"select 1 from dual where regexp_like('a', 'a') = 1", "ORA-00904: \"REGEXP_LIKE\": invalid identifier"},
    {"select 1 from dual where regexp_like('a', 'a') + 1 > 0", "ORA-00904: \"REGEXP_LIKE\": invalid identifier"},
    {"select 1 from dual where regexp_like('a', 'a', 'z')", "ORA-01760"},
    {"select 1 from dual where regexp_like('a')", "ORA-00938"},
};

// "REGEXP_SUBSTR": ',[^,]+,' gives ', Redwood Shores,'; 'http://([[:alnum:]]+\.?){3,4}/?'
// gives 'http://www.example.com/'; subexpression 4 of '(123)(4(56)(78))' is '78'. The second
// occurrence is searched from the character after the first; a null subexpression gives null,
// as does a subexpression the pattern lacks, an empty match, and a position past the end.
const OracleCase kRegexpSubstr[] = {
    {"select regexp_substr('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,') from dual", ", Redwood Shores,"},
    {"select regexp_substr('http://www.example.com/products', 'http://([[:alnum:]]+\\.?){3,4}/?') from dual",
     "http://www.example.com/"},
    {"select regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4),"
     " regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 0),"
     " regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 5),"
     " regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', null) from dual",
     "78|12345678|NULL|NULL"},
    {"select regexp_substr('a1b22c333', '[0-9]+', 1, 2), regexp_substr('a1b22c333', '[0-9]+', 4, 2),"
     " regexp_substr('a1b22c333', '[0-9]+', 1, 4), regexp_substr('abc', 'x*'), regexp_substr('abc', 'b', 9)"
     " from dual",
     "22|333|NULL|NULL|NULL"},
    // The usual split of a list, with a null match parameter taken as none.
    {"select regexp_substr('10;20;;40', '[^;]+', 1, 3), regexp_substr('k=v', '(\\w+)=(\\w+)', 1, 1, null, 2)"
     " from dual",
     "40|v"},
    {"select regexp_substr(null, 'a'), regexp_substr('abc', null), regexp_substr('abc', 'b', null) from dual",
     "NULL|NULL|NULL"},
    // Positions count characters: 'ç' and '😀' are one each.
    {"select regexp_substr('😀açaí', '[[:alpha:]]+', 2), regexp_substr(12345, '3.') from dual", "açaí|34"},
    {"select regexp_substr('abc', 'b', 0) from dual", "ORA-01428: argument '0' is out of range"},
    {"select regexp_substr('abc', 'b', 1, 0) from dual", "ORA-01428: argument '0' is out of range"},
    {"select regexp_substr('abc', 'b', 1, 1, 'c', 10) from dual", "ORA-01428"},
};

// "REGEXP_INSTR": the sixth run of non-blanks of '500 Oracle Parkway, Redwood Shores, CA'
// starts at 37; '[s|r|p][[:alpha:]]{6}' from 3, second occurrence, return option 1, 'i' gives
// 28; subexpressions 1, 2 and 4 of '(123)(4(56)(78))' start at 1, 4 and 7.
const OracleCase kRegexpInstr[] = {
    {"select regexp_instr('500 Oracle Parkway, Redwood Shores, CA', '[^ ]+', 1, 6),"
     " regexp_instr('500 Oracle Parkway, Redwood Shores, CA', '[s|r|p][[:alpha:]]{6}', 3, 2, 1, 'i') from dual",
     "37|28"},
    {"select regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 1),"
     " regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 2),"
     " regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 4),"
     " regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 5) from dual",
     "1|4|7|0"},
    {"select regexp_instr('ação ok', 'ok'), regexp_instr('ação ok', 'ok', 1, 1, 1), regexp_instr('abc', 'x'),"
     " regexp_instr('abc', 'b', 3), regexp_instr('abc', '') from dual",
     "6|8|0|0|NULL"},
    {"select regexp_instr('abc', 'b', 1, 1, -1) from dual", "ORA-01428"},
};

// "REGEXP_REPLACE": '([[:digit:]]{3})\.([[:digit:]]{3})\.([[:digit:]]{4})' to '(\1) \2-\3'
// writes 515.123.4567 as (515) 123-4567; '(.)' to '\1 ' spaces a name out; '( ){2,}' to ' '
// leaves one blank between words. Occurrence 0 (the default) replaces every match, n only the
// nth; a null replacement removes what matched; a null pattern leaves the source.
const OracleCase kRegexpReplace[] = {
    {"select regexp_replace('515.123.4567', '([[:digit:]]{3})\\.([[:digit:]]{3})\\.([[:digit:]]{4})',"
     " '(\\1) \\2-\\3') from dual",
     "(515) 123-4567"},
    {"select regexp_replace('Argentina', '(.)', '\\1 ') || '|' from dual", "A r g e n t i n a |"},
    {"select regexp_replace('500   Oracle     Parkway,    Redwood  Shores, CA', '( ){2,}', ' ') from dual",
     "500 Oracle Parkway, Redwood Shores, CA"},
    {"select regexp_replace('a1b2c3', '[0-9]', '#', 1, 2), regexp_replace('a1b2c3', '[0-9]', '#', 3),"
     " regexp_replace('a1b2c3', '[0-9]'), regexp_replace('a1b2c3', '[0-9]', '#', 1, 9) from dual",
     "a1b#c3|a1b#c#|abc|a1b2c3"},
    {"select regexp_replace('abc', 'x*', '-'), regexp_replace('abc', null, '-'), regexp_replace(null, 'a', '-'),"
     " regexp_replace('aaa', 'a'), regexp_replace('a\\b', '\\\\', '\\\\\\\\') from dual",
     "-a-b-c-|abc|NULL|NULL|a\\\\b"},
    {"select regexp_replace('ABC abc', 'b', '_', 1, 0, 'i'), regexp_replace('ação', 'ç', 'c', 1, 0, null)"
     " from dual",
     "A_C a_c|acão"},
    {"select regexp_replace('abc', 'b', 'x', 1, -1) from dual", "ORA-01428"},
};

// "REGEXP_COUNT": '(12)3' occurs five times in '123123123123123'; '123' three times from the
// third character of '123123123123'. Matches do not overlap.
const OracleCase kRegexpCount[] = {
    {"select regexp_count('123123123123123', '(12)3', 1, 'i'), regexp_count('123123123123', '123', 3, 'i')"
     " from dual",
     "5|3"},
    {"select regexp_count('A1B2C3', '[A-Z][0-9]'), regexp_count('aaaa', 'aa'), regexp_count('abc', 'x'),"
     " regexp_count('abc', 'b', 5), regexp_count('', 'a') from dual",
     "3|2|0|0|NULL"},
};

// The appendix's operators and the match parameter: '.' misses a newline unless n; ^ and $
// hold for the whole text unless m; x drops the pattern's blanks; POSIX classes, equivalence
// classes, intervals, lazy quantifiers, Perl's \d \w \s; in a bracket expression a backslash
// is itself. Alternatives are tried in order (the engine backtracks as Perl's does).
const OracleCase kRegexpOperators[] = {
    {"select regexp_count('a' || chr(10) || 'b', 'a.b'), regexp_count('a' || chr(10) || 'b', 'a.b', 1, 'n') from dual",
     "0|1"},
    {"select regexp_count('ab' || chr(10) || 'cb', 'b$'), regexp_count('ab' || chr(10) || 'cb', 'b$', 1, 'm'),"
     " regexp_count('ab' || chr(10) || 'cb', '^c'), regexp_count('ab' || chr(10) || 'cb', '^c', 1, 'm') from dual",
     "1|2|0|1"},
    {"select regexp_substr('abc123', 'c 1 2', 1, 1, 'x'), regexp_substr('AbC', '[[:upper:]]+', 1, 2),"
     " regexp_substr('Résumé', '[[=e=]]s'), regexp_substr('a.-b', '[.-]+') from dual",
     "c12|C|és|.-"},
    {"select regexp_substr('aaaa', 'a{2,3}'), regexp_substr('aaaa', 'a{2,3}?'), regexp_substr('<b><i>', '<.+?>'),"
     " regexp_substr('ab', 'a|ab') from dual",
     "aaa|aa|<b>|a"},
    {"select regexp_substr('id: 42_x', '\\d+'), regexp_substr('id: 42_x', '\\w+', 1, 2),"
     " regexp_count('a b\tc', '\\s'), regexp_substr('a\\d', '[\\d]+') from dual",
     "42|42_x|2|\\d"},
    {"select regexp_substr('a+b', 'a\\+b'), regexp_substr('(x)', '\\(x\\)'), regexp_substr('a]b', 'a]b'),"
     " regexp_substr('[ab]', '[]a[]+') from dual",
     "a+b|(x)|a]b|[a"},
};

// Patterns Oracle rejects, with its codes (Oracle Database Error Messages, ORA-12725 to
// ORA-12733), and Perl forms the engine does not take, refused by name.
const OracleCase kRegexpRejected[] = {
    {"select regexp_substr('a', '(a') from dual", "ORA-12725: unmatched parentheses in regular expression"},
    {"select regexp_substr('a', 'a)') from dual", "ORA-12725"},
    {"select regexp_substr('a', '[a') from dual", "ORA-12726: unmatched bracket in regular expression"},
    {"select regexp_substr('a', '(a)\\2') from dual", "ORA-12727: invalid back reference in regular expression"},
    {"select regexp_substr('a', '[z-a]') from dual", "ORA-12728: invalid range in regular expression"},
    {"select regexp_substr('a', '[[:letter:]]') from dual", "ORA-12729: invalid character class in regular expression"},
    {"select regexp_substr('a', 'a{3,1}') from dual", "ORA-12732: invalid interval value in regular expression"},
    {"select regexp_substr('a', rpad('a', 513, 'a')) from dual", "ORA-12733: regular expression too long"},
    {"select regexp_substr('a', '(?:a)') from dual", "ORA-03001"},
    {"select regexp_substr('a', '\\bq') from dual", "ORA-03001"},
    {"select regexp_count('a', 'a', 1, 'g') from dual", "ORA-01760: illegal argument for function"},
};

TEST_F(RegexpTest, LikeIsTheConditionOracleDescribes)
{
    expectOracle(kRegexpLike);
    expectOracle(kRegexpLikeIsACondition);
}

TEST_F(RegexpTest, SubstrInstrReplaceAndCountAnswerAsOracle)
{
    expectOracle(kRegexpSubstr);
    expectOracle(kRegexpInstr);
    expectOracle(kRegexpReplace);
    expectOracle(kRegexpCount);
}

TEST_F(RegexpTest, OperatorsAndMatchParameters)
{
    expectOracle(kRegexpOperators);
}

TEST_F(RegexpTest, PatternsOracleRejectsGiveItsErrors)
{
    expectOracle(kRegexpRejected);
}

// One pattern over many rows with a pattern that changes per row: every row gets its own
// pattern's answer, whichever the cache holds.
TEST_F(RegexpTest, PatternsThatChangeFromRowToRowEachGetTheirOwnAnswer)
{
    exec(QStringLiteral("create table padroes (n number, p varchar2(20))"));
    for (int i = 0; i < 40; ++i)
        exec(QStringLiteral("insert into padroes values (%1, '^%2+$')").arg(i).arg(QChar(u'a' + i % 20)));
    EXPECT_EQ(show(rows(QStringLiteral("select count(*) from padroes where regexp_like(rpad(chr(97 + mod(n, 20)), 3,"
                                       " chr(97 + mod(n, 20))), p)"))),
              QStringLiteral("40"));
    EXPECT_EQ(show(rows(QStringLiteral("select count(*) from padroes where regexp_like('aaa', p)"))), QStringLiteral("2"));
}

} // namespace
