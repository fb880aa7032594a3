// Month and day names in the session's date language or the call's NLS_DATE_LANGUAGE, both
// ways: TO_CHAR writes them, TO_DATE reads them. AMERICAN is Oracle's default; the suite's
// sessions run in BRAZILIAN PORTUGUESE.
#include "OracleCaseTest.h"

using namespace sqlite_test;

namespace {

class DateNamesTest : public OracleCaseTest {
protected:
    void prepareModel(ServerModel& model) override { addPortugueseDateLanguage(model); }

    void SetUp() override
    {
        OracleCaseTest::SetUp();
        exec(QStringLiteral("create table zepra.dia (d date)"));
        exec(QStringLiteral("insert into zepra.dia values (to_date('2024-03-07 15:04:09', 'YYYY-MM-DD HH24:MI:SS'))"));
    }
};

// "Format Models", datetime format elements: MONTH and DAY are padded to the longest name of
// the language unless FM is in force; MON and DY are the abbreviations; the case of the
// element is the case of the name (Month, month).
const OracleCase kAmerican[] = {
    {"select '[' || to_char(d, 'Day, DD Month YYYY') || ']', to_char(d, 'FMDay, DD Month YYYY') from zepra.dia",
     "[Thursday , 07 March     2024]|Thursday, 7 March 2024"},
    {"select to_char(d, 'DY MON'), to_char(d, 'Dy Mon'), to_char(d, 'dy mon'), to_char(d, 'FMmonth') from zepra.dia",
     "THU MAR|Thu Mar|thu mar|march"},
    {"select to_char(to_date('07-SEPTEMBER-2024', 'DD-MONTH-YYYY'), 'YYYY-MM-DD'),"
     " to_char(to_date('Sat 07 sep 2024', 'DY DD MON YYYY'), 'YYYY-MM-DD') from dual",
     "2024-09-07|2024-09-07"},
    {"select to_date('07-FEV-2024', 'DD-MON-YYYY') from dual", "ORA-01843: not a valid month"},
};

// Oracle's BRAZILIAN PORTUGUESE names: JANEIRO ... DEZEMBRO (JAN FEV MAR ABR MAI JUN JUL AGO
// SET OUT NOV DEZ), DOMINGO, SEGUNDA-FEIRA ... SÁBADO (DOM SEG TER QUA QUI SEX SÁB); the
// longest, FEVEREIRO and SEGUNDA-FEIRA, set the padding.
const OracleCase kBrazilianByParameter[] = {
    {"select '[' || to_char(d, 'DAY', 'NLS_DATE_LANGUAGE=''BRAZILIAN PORTUGUESE''') || ']',"
     " '[' || to_char(d, 'MONTH', 'NLS_DATE_LANGUAGE=''BRAZILIAN PORTUGUESE''') || ']',"
     " to_char(d, 'DY MON', 'nls_date_language = ''brazilian portuguese''') from zepra.dia",
     "[QUINTA-FEIRA ]|[MARÇO    ]|QUI MAR"},
    {"select to_char(d, 'FMDD \"de\" Month \"de\" YYYY', 'NLS_DATE_LANGUAGE=''BRAZILIAN PORTUGUESE''') from zepra.dia",
     "7 de Março de 2024"},
    {"select to_char(to_date('2024-02-10', 'YYYY-MM-DD'), 'FMDAY DY MONTH MON', 'NLS_DATE_LANGUAGE=''BRAZILIAN"
     " PORTUGUESE''') from dual",
     "SÁBADO SÁB FEVEREIRO FEV"},
    {"select to_char(to_date('07-FEV-2024', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE=''BRAZILIAN PORTUGUESE'''), 'YYYY-MM-DD'),"
     " to_char(to_date('7 de março de 2024', 'DD \"de\" MONTH \"de\" YYYY', 'NLS_DATE_LANGUAGE=''BRAZILIAN"
     " PORTUGUESE'''), 'YYYY-MM-DD') from dual",
     "2024-02-07|2024-03-07"},
    {"select to_date('07-FEB-2024', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE=''BRAZILIAN PORTUGUESE''') from dual",
     "ORA-01843: not a valid month"},
    // ENGLISH names the months as AMERICAN does; a language the engine does not know, or an
    // NLS parameter a date does not take, is ORA-12702.
    {"select to_char(d, 'FMMonth', 'NLS_DATE_LANGUAGE=ENGLISH') from zepra.dia", "March"},
    {"select to_char(d, 'DAY', 'NLS_DATE_LANGUAGE=KLINGON') from zepra.dia",
     "ORA-12702: invalid NLS parameter string used in SQL function"},
    {"select to_char(d, 'DAY', 'NLS_NUMERIC_CHARACTERS='',.''') from zepra.dia",
     "ORA-12702: invalid NLS parameter string used in SQL function"},
};

} // namespace

TEST_F(DateNamesTest, AmericanNamesByDefault)
{
    expectOracle(kAmerican);
}

TEST_F(DateNamesTest, BrazilianPortugueseNamesByParameter)
{
    expectOracle(kBrazilianByParameter);
}

TEST_F(DateNamesTest, TheSessionsDateLanguageWritesAndReadsNames)
{
    exec(QStringLiteral("BEGIN TESTE.PORTUGUES; END;"));
    // The session's format (DD-MON-RR) writes and reads Portuguese abbreviations, also where a
    // date becomes text or a text a date without a format; a call's parameter still wins.
    const OracleCase cases[] = {
        {"select to_char(d - 29), to_char(d, 'FMDAY'), 'em ' || (d - 29) from zepra.dia",
         "07-FEV-24|QUINTA-FEIRA|em 07-FEV-24"},
        {"select to_char(to_date('10-FEV-24'), 'YYYY-MM-DD'), to_char(to_date('01-dez-24'), 'YYYY-MM-DD') from dual",
         "2024-02-10|2024-12-01"},
        {"select count(*) from zepra.dia where d - 29 > '06-FEV-24' and d - 29 < '08-FEV-24'", "1"},
        {"select to_char(d, 'FMMonth', 'NLS_DATE_LANGUAGE=AMERICAN') from zepra.dia", "March"},
        {"select to_date('10-FEB-24') from dual", "ORA-01843: not a valid month"},
    };
    expectOracle(cases);
}
