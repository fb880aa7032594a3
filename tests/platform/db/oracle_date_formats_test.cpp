// Oracle's datetime format elements in TO_CHAR and TO_DATE: the elements of the reference's
// "Datetime Format Elements" table, and TO_DATE's leniency as its "String-to-Date Conversion
// Rules" give it (time fields at the end left out, any non-alphanumeric character for the
// punctuation, punctuation left out after numbers given with every digit) and the alternative
// elements it tries (MM as MON or MONTH, YY as YYYY, RR as RRRR).
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class DateFormatsTest : public OracleCaseTest {};

#define FRIDAY "to_date('2024-05-17 14:35:50', 'YYYY-MM-DD HH24:MI:SS')"

// Friday 17 May 2024, day 138 of a year that began on a Monday: ISO week 20 and WW week 20
// (weeks of seven days from 1 January); W counts weeks from the month's first day; J is the
// Julian day, 2451545 on 1 January 2000; CC is the 21st century ("one greater than the first two
// digits of a four-digit year" unless they end in 00); S puts a blank before a year AD.
const OracleCase kDatetimeElements[] = {
    {"select to_char(" FRIDAY ", 'DDD WW IW W Q D') from dual", "138 20 20 3 2 6"},
    {"select to_char(" FRIDAY ", 'IYYY IYY IY I') from dual", "2024 024 24 4"},
    {"select to_char(" FRIDAY ", 'J'), to_char(to_date('2000-01-01', 'YYYY-MM-DD'), 'J'),"
     " to_char(to_date('1970-01-01', 'YYYY-MM-DD'), 'J') from dual",
     "2460448|2451545|2440588"},
    {"select to_char(" FRIDAY ", 'CC SCC'), to_char(to_date('2000-12-31', 'YYYY-MM-DD'), 'CC'),"
     " to_char(" FRIDAY ", 'SYYYY'), to_char(" FRIDAY ", 'Y,YYY') from dual",
     "21  21|20| 2024|2,024"},
    {"select to_char(" FRIDAY ", 'AD A.D. bc'), to_char(" FRIDAY ", 'HH:MI A.M. p.m.') from dual",
     "AD A.D. ad|02:35 P.M. p.m."},
    // RM is the month in Roman numerals, padded to four like MONTH unless FM is in force.
    {"select '[' || to_char(" FRIDAY ", 'RM') || ']', to_char(" FRIDAY ", 'FMRM'), to_char(" FRIDAY ", 'fmrm'),"
     " to_char(to_date('2024-08-01', 'YYYY-MM-DD'), 'RM') from dual",
     "[V   ]|V|v|VIII"},
    // TH: the ordinal suffix of the number before it, in the case it is written in.
    {"select to_char(to_date('2024-01-01', 'YYYY-MM-DD'), 'DDTH'), to_char(to_date('2024-01-02', 'YYYY-MM-DD'),"
     " 'DDth'), to_char(to_date('2024-01-03', 'YYYY-MM-DD'), 'FMDDTH'), to_char(to_date('2024-01-11',"
     " 'YYYY-MM-DD'), 'DDTH'), to_char(to_date('2024-01-22', 'YYYY-MM-DD'), 'DDTH'), to_char(" FRIDAY ", 'DDDTH')"
     " from dual",
     "01ST|02nd|3RD|11TH|22ND|138TH"},
    // 2 January 2021 is in ISO week 53 of 2020; 30 December 2024 in ISO week 1 of 2025; the
    // year's last day is day 366 of 2024, in WW week 53.
    {"select to_char(to_date('2021-01-02', 'YYYY-MM-DD'), 'IYYY-IW WW'),"
     " to_char(to_date('2024-12-30', 'YYYY-MM-DD'), 'IYYY-IW'),"
     " to_char(to_date('2024-12-31', 'YYYY-MM-DD'), 'DDD WW W') from dual",
     "2020-53 01|2025-01|366 53 5"},
    // Elements that spell numbers out or follow the territory are refused by name.
    {"select to_char(sysdate, 'YEAR') from dual", "ORA-03001: unimplemented feature: date format element YEAR"},
    {"select to_char(sysdate, 'DDSP') from dual", "ORA-03001"},
    {"select to_char(sysdate, 'DS') from dual", "ORA-03001"},
};

#define AS_TEXT(x) "to_char(" x ", 'YYYY-MM-DD HH24:MI:SS')"

// "String-to-Date Conversion Rules".
const OracleCase kLenientToDate[] = {
    // Time fields at the end of the mask left out of the text.
    {"select " AS_TEXT("to_date('2024-05-17', 'YYYY-MM-DD HH24:MI:SS')") ","
     " " AS_TEXT("to_date('2024-05-17 14', 'YYYY-MM-DD HH24:MI:SS')") ","
     " " AS_TEXT("to_date('17/05/2024 02:35', 'DD/MM/YYYY HH:MI AM')") " from dual",
     "2024-05-17 00:00:00|2024-05-17 14:00:00|2024-05-17 02:35:00"},
    // Any character that is no letter or digit for the punctuation, blanks included.
    {"select " AS_TEXT("to_date('17.05.2024', 'DD/MM/YYYY')") ", " AS_TEXT("to_date('17 5 2024', 'DD-MM-YYYY')") ","
     " " AS_TEXT("to_date('2024;05;17 14.35', 'YYYY-MM-DD HH24:MI')") " from dual",
     "2024-05-17 00:00:00|2024-05-17 00:00:00|2024-05-17 14:35:00"},
    // No punctuation where every digit is given.
    {"select " AS_TEXT("to_date('17052024', 'DD/MM/YYYY')") ","
     " " AS_TEXT("to_date('20240517143550', 'YYYY-MM-DD HH24:MI:SS')") ","
     " " AS_TEXT("to_date('170524', 'DD.MM.RR')") " from dual",
     "2024-05-17 00:00:00|2024-05-17 14:35:50|2024-05-17 00:00:00"},
    // The alternatives: MM read as a name, YY and RR as four digits.
    {"select " AS_TEXT("to_date('17-MAY-2024', 'DD-MM-YYYY')") ", " AS_TEXT("to_date('17/05/2024', 'DD/MM/YY')") ","
     " " AS_TEXT("to_date('17/05/1999', 'DD/MM/RR')") " from dual",
     "2024-05-17 00:00:00|2024-05-17 00:00:00|1999-05-17 00:00:00"},
    // Day of year, Julian day, Roman month, ordinal suffix, era.
    {"select " AS_TEXT("to_date('2024-138', 'YYYY-DDD')") ", " AS_TEXT("to_date('2460448', 'J')") ","
     " " AS_TEXT("to_date('17/V/2024', 'DD/RM/YYYY')") ", " AS_TEXT("to_date('17th May 2024', 'DDth Month YYYY')")
     " from dual",
     "2024-05-17 00:00:00|2024-05-17 00:00:00|2024-05-17 00:00:00|2024-05-17 00:00:00"},
    {"select to_char(to_date('0044-03-15 BC', 'YYYY-MM-DD AD'), 'SYYYY-MM-DD') from dual", "-0044-03-15"},
    // What stays an error: a date field left out, a number cut short before omitted
    // punctuation, a day of year the year lacks, the ISO and week elements on input (ORA-01820),
    // and FX's exact punctuation and widths.
    {"select to_date('17/05', 'DD/MM/YYYY') from dual", "ORA-01840"},
    {"select to_date('1752024', 'DD/MM/YYYY') from dual", "ORA-01843"},
    {"select to_date('17x05/2024', 'DD/MM/YYYY') from dual", "ORA-01861"},
    {"select to_date('2023-366', 'YYYY-DDD') from dual", "ORA-01848"},
    {"select to_date('2024 20', 'IYYY IW') from dual", "ORA-01820: format code cannot appear in date input format"},
    {"select to_date('2024-05-17', 'FXYYYY/MM/DD') from dual", "ORA-01861"},
    {"select to_date('2024/5/17', 'FXYYYY/MM/DD') from dual", "ORA-01862"},
    {"select " AS_TEXT("to_date('2024/5/17', 'FXYYYY/FMMM/FMDD')") " from dual", "2024-05-17 00:00:00"},
};

#undef AS_TEXT
#undef FRIDAY

} // namespace

TEST_F(DateFormatsTest, ToCharWritesEveryDatetimeElement)
{
    expectOracle(kDatetimeElements);
}

TEST_F(DateFormatsTest, ToDateIsAsLenientAsOracle)
{
    expectOracle(kLenientToDate);
}
