// Oracle's character functions through the embedded driver, in place of SQLite's own:
// '' is null in every argument and every result, positions count characters.
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class TextFunctionsTest : public OracleCaseTest {};

// "LENGTH", "SUBSTR" (SUBSTR('ABCDEFG', 3, 4) = CDEF, SUBSTR('ABCDEFG', -5, 4) = CDEF),
// "LPAD" (LPAD('Page 1', 15, '*.') = *.*.*.*.*Page 1), "RPAD".
const OracleCase kLengthsAndPieces[] = {
    {"select length(''), length('ação'), length(12.5), length('😀x') from dual", "NULL|4|4|2"},
    {"select substr('ABCDEFG', 3, 4), substr('ABCDEFG', -5, 4), substr('ação', 2, 2), substr('😀ab', 2) from dual",
     "CDEF|CDEF|çã|ab"},
    {"select substr('abc', 2, 0), substr('abc', 4), substr('abc', -4), substr('', 1) from dual", "NULL|NULL|NULL|NULL"},
    {"select lpad('Page 1', 15, '*.'), rpad('abc', 2), rpad('ação', 6, '-'), lpad('a', 3, '') from dual",
     "*.*.*.*.*Page 1|ab|ação--|NULL"},
    // Several characters of padding, cut inside it; numbers padded as the text Oracle writes.
    {"select lpad('ação', 7, 'é😀'), lpad('ação', 2), rpad(5, 3, 0), lpad(-12, 6, '0'), rpad(1.5, 5, '*'),"
     " lpad('x', 4, 'ab') from dual",
     "é😀éação|aç|500|000-12|1.5**|abax"},
    {"select substr('😀ação', -3, 2), substr('ação', 2, 99), substr(123456, 2, 3), substr(-1.25, 1, 3) from dual",
     "çã|ção|234|-1."},
};

// "REPLACE" (REPLACE('JACK and JUE', 'J', 'BL') = BLACK and BLUE; without a replacement the
// search string goes), "LTRIM" (LTRIM('<=====>BROWNING<=====>', '<>=') = BROWNING<=====>),
// "RTRIM" (RTRIM('BROWNING: ./=./=./=./=./=.=', '/=.') = 'BROWNING: ', the blank not in the
// set), "TRIM": one trim
// character only (ORA-30001).
const OracleCase kReplaceAndTrim[] = {
    {"select replace('JACK and JUE', 'J', 'BL'), replace('abcb', 'b'), replace('abc', ''), replace('aa', 'a', '')"
     " from dual",
     "BLACK and BLUE|ac|abc|NULL"},
    {"select replace('', 'a', 'b'), replace('abc', null, 'x') from dual", "NULL|abc"},
    {"select ltrim('<=====>BROWNING<=====>', '<>='), '[' || rtrim('BROWNING: ./=./=./=./=./=.=', '/=.') || ']'"
     " from dual",
     "BROWNING<=====>|[BROWNING: ]"},
    {"select '[' || ltrim('  x ') || ']', '[' || rtrim('  x ') || ']', rtrim('xxx', 'x'), ltrim('abc', '') from dual",
     "[x ]|[  x]|NULL|NULL"},
    {"select trim('  x  '), trim('x' from 'xxaxx'), trim(both from '   '), trim('  y '), trim('   ') from dual",
     "x|a|NULL|y|NULL"},
    {"select trim('ab' from 'abc') from dual", "ORA-30001: trim set should have only one character"},
};

// "UPPER", "LOWER", "INITCAP" (INITCAP('the soap') = The Soap; words end at characters that
// are not alphanumeric), "CONCAT" and || (null and '' are empty text; all empty is null).
const OracleCase kCaseAndConcat[] = {
    {"select upper('ação'), lower('ÁRVORE'), upper(''), initcap('the soap'), initcap('o SEGUNDO-turno d''água')"
     " from dual",
     "AÇÃO|árvore|NULL|The Soap|O Segundo-Turno D'Água"},
    {"select concat('a', ''), concat('', ''), concat(1, 2.5), 'a' || '' || null, '' || null from dual",
     "a|NULL|12.5|a|NULL"},
    {"select '' || null || '', 'x' || 1 from dual", "NULL|x1"},
};

// "TRANSLATE" (the reference's TRANSLATE('SQL*Plus User''s Guide', ' */''', '___') and
// TRANSLATE('2KRW229', digits and letters, '9...X...') = 9XXX999), "CHR" (CHR(67)||CHR(65)||CHR(84)
// = CAT; in AL32UTF8 a code is the character's UTF-8 bytes, CHR(50089) = é) and "ASCII".
const OracleCase kCharacters[] = {
    {"select translate('SQL*Plus User''s Guide', ' */''', '___'), translate('2KRW229',"
     " '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', '9999999999XXXXXXXXXXXXXXXXXXXXXXXXXX') from dual",
     "SQL_Plus_Users_Guide|9XXX999"},
    {"select translate('abc', 'abc', ''), translate('aaa', 'a', 'b'), translate('abc', 'abc', 'x') from dual",
     "NULL|bbb|x"},
    {"select chr(67) || chr(65) || chr(84), chr(50089), ascii('Ação'), ascii('é'), ascii(''), chr(null) from dual",
     "CAT|é|65|50089|NULL|NULL"},
    // A byte that is no UTF-8 character on its own reads as U+FFFD where it is joined, but
    // compares as the byte it is.
    {"select chr(200) || 'x', lpad(chr(200), 3, '*'), decode(chr(200), chr(201), 'same', 'different') from dual",
     "\uFFFDx|**\uFFFD|different"},
};

// "INSTR": INSTR('CORPORATE FLOOR', 'OR', 3, 2) = 14 and INSTR('CORPORATE FLOOR', 'OR', -3, 2)
// = 2; a negative position searches backward (INSTR('abcd', 'cd', -2, 1) = 3); each compared
// substring starts one character on, so matches overlap; the occurrence must be positive.
const OracleCase kInstr[] = {
    {"select instr('CORPORATE FLOOR', 'OR', 3, 2), instr('CORPORATE FLOOR', 'OR', -3, 2), instr('CORPORATE FLOOR', 'OR')"
     " from dual",
     "14|2|2"},
    {"select instr('abcd', 'cd', -2, 1), instr('aaa', 'aa', 1, 2), instr('abc', 'b', 0), instr('abc', 'x'),"
     " instr('ação', 'ã') from dual",
     "3|2|0|0|3"},
    {"select instr('', 'a'), instr('abc', ''), instr('abc', 'b', null) from dual", "NULL|NULL|NULL"},
    {"select instr('abc', 'b', 1, 0) from dual", "ORA-01428: argument '0' is out of range"},
};

} // namespace

TEST_F(TextFunctionsTest, LengthsAndPiecesCountCharacters)
{
    expectOracle(kLengthsAndPieces);
}

TEST_F(TextFunctionsTest, ReplaceAndTrimNeverLeaveEmptyText)
{
    expectOracle(kReplaceAndTrim);
}

TEST_F(TextFunctionsTest, CaseAndConcatenation)
{
    expectOracle(kCaseAndConcat);
}

TEST_F(TextFunctionsTest, CharactersAndTheirCodes)
{
    expectOracle(kCharacters);
}

TEST_F(TextFunctionsTest, InstrSearchesForwardAndBackward)
{
    expectOracle(kInstr);
}
