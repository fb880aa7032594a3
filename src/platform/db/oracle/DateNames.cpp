#include "DateNames.h"
#include <algorithm>

namespace db::sqlite {

namespace {

DateLanguage makeLanguage(const char* name, std::array<const char*, 12> months, std::array<const char*, 12> monAbbr,
                          std::array<const char*, 7> days, std::array<const char*, 7> dayAbbr)
{
    DateLanguage l;
    l.name = QString::fromUtf8(name);
    for (size_t i = 0; i < 12; ++i) {
        l.months[i] = QString::fromUtf8(months[i]);
        l.monthAbbreviations[i] = QString::fromUtf8(monAbbr[i]);
        l.monthWidth = std::max(l.monthWidth, int(l.months[i].size()));
    }
    for (size_t i = 0; i < 7; ++i) {
        l.days[i] = QString::fromUtf8(days[i]);
        l.dayAbbreviations[i] = QString::fromUtf8(dayAbbr[i]);
        l.dayWidth = std::max(l.dayWidth, int(l.days[i].size()));
    }
    return l;
}

const DateLanguage& english()
{
    static const DateLanguage l = makeLanguage(
        "AMERICAN",
        {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER",
         "DECEMBER"},
        {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
        {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
        {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"});
    return l;
}

// The suite's sessions run in BRAZILIAN PORTUGUESE (see the server's SET_NLS_PARAMETERS).
const DateLanguage& brazilianPortuguese()
{
    static const DateLanguage l = makeLanguage(
        "BRAZILIAN PORTUGUESE",
        {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO",
         "NOVEMBRO", "DEZEMBRO"},
        {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
        {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"},
        {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"});
    return l;
}

} // namespace

const DateLanguage& americanLanguage()
{
    return english();
}

const DateLanguage* findDateLanguage(const QString& name)
{
    const QString key = name.simplified().toUpper();
    // ENGLISH differs from AMERICAN in formats, not in day and month names.
    if (key == QLatin1String("AMERICAN") || key == QLatin1String("ENGLISH"))
        return &english();
    if (key == QLatin1String("BRAZILIAN PORTUGUESE"))
        return &brazilianPortuguese();
    return nullptr;
}

} // namespace db::sqlite
