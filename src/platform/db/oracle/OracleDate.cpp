#include "OracleDate.h"
#include "DateNames.h"
#include "platform/db/CivilTime.h"
#include "platform/db/DbError.h"
#include <QFile>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace db::sqlite {

namespace {


enum class El { Text, Punct, FM, FX, YYYY, SYYYY, YCOMMA, YYY, YY, Y, RRRR, RR, IYYY, IYY, IY, I, CC, SCC, AD, BC,
                MM, RM, MONTH, MON, WW, IW, W, DDD, DD, D, J, DAY, DY, HH24, HH12, MI, SSSSS, SS, AM, PM, Q, TH,
                Unsupported };

enum class Case { Upper, Capital, Lower };

struct Element {
    El kind;
    QString text;          // Text and Punct; the element's name for Unsupported
    Case letterCase = Case::Upper;
};

struct Keyword {
    const char* name;
    El kind;
};

// Longest first, so that MONTH wins over MON and MM, DDD over DD, HH24 over HH, Y,YYY over Y.
// YEAR and SP spell numbers out, DL, DS and TS follow the territory: not written here.
const Keyword kKeywords[] = {
    {"SSSSS", El::SSSSS}, {"MONTH", El::MONTH},   {"SYYYY", El::SYYYY}, {"Y,YYY", El::YCOMMA},
    {"SYEAR", El::Unsupported}, {"YYYY", El::YYYY}, {"RRRR", El::RRRR}, {"IYYY", El::IYYY},
    {"HH24", El::HH24},   {"HH12", El::HH12},     {"A.M.", El::AM},     {"P.M.", El::PM},
    {"A.D.", El::AD},     {"B.C.", El::BC},       {"YEAR", El::Unsupported},
    {"YYY", El::YYY},     {"IYY", El::IYY},       {"SCC", El::SCC},     {"MON", El::MON},
    {"DDD", El::DDD},     {"DAY", El::DAY},       {"YY", El::YY},       {"RR", El::RR},
    {"IY", El::IY},       {"IW", El::IW},         {"WW", El::WW},       {"CC", El::CC},
    {"MM", El::MM},       {"RM", El::RM},         {"DD", El::DD},       {"DY", El::DY},
    {"DL", El::Unsupported}, {"DS", El::Unsupported}, {"TS", El::Unsupported}, {"SP", El::Unsupported},
    {"HH", El::HH12},     {"MI", El::MI},         {"SS", El::SS},       {"AM", El::AM},
    {"PM", El::PM},       {"AD", El::AD},         {"BC", El::BC},       {"FM", El::FM},
    {"FX", El::FX},       {"TH", El::TH},         {"Y", El::Y},         {"D", El::D},
    {"Q", El::Q},         {"J", El::J},           {"W", El::W},         {"I", El::I},
};

bool isPunct(QChar c)
{
    return !c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('"');
}

Case caseOf(const QString& mask, int at, int len)
{
    const QChar first = mask.at(at);
    if (first.isLower())
        return Case::Lower;
    if (len > 1 && mask.at(at + 1).isLower())
        return Case::Capital;
    return Case::Upper;
}

bool parseMask(const QString& mask, std::vector<Element>& out)
{
    const QString upper = mask.toUpper();
    int i = 0;
    while (i < mask.size()) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('"')) {
            const int close = mask.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                return false;
            out.push_back({El::Text, mask.mid(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        if (isPunct(c) || c.isSpace()) {
            out.push_back({El::Punct, QString(c)});
            ++i;
            continue;
        }
        bool found = false;
        for (const Keyword& k : kKeywords) {
            const QLatin1String name(k.name);
            if (upper.mid(i, name.size()) == name) {
                const bool named = k.kind == El::Unsupported || k.kind == El::AD || k.kind == El::BC
                                   || k.kind == El::AM || k.kind == El::PM;
                out.push_back({k.kind, named ? QString(name) : QString(), caseOf(mask, i, int(name.size()))});
                i += int(name.size());
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Capitalised names begin each word with a capital ("Segunda-Feira").
QString applyCase(const QString& upperWord, Case c)
{
    switch (c) {
    case Case::Upper:
        return upperWord;
    case Case::Lower:
        return upperWord.toLower();
    case Case::Capital: {
        QString out = upperWord.toLower();
        bool wordStart = true;
        for (QChar& ch : out) {
            if (wordStart && ch.isLetter())
                ch = ch.toUpper();
            wordStart = !ch.isLetterOrNumber();
        }
        return out;
    }
    }
    return upperWord;
}

QString number(int value, int width, bool fill)
{
    return fill ? QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')) : QString::number(value);
}

// A full name is padded to the language's longest unless FM is in force; abbreviations are not.
QString name(const QString& word, Case c, bool pad, int padTo)
{
    return applyCase(pad ? word.leftJustified(padTo) : word, c);
}

QString oraError(const char* text)
{
    return QString::fromLatin1(text);
}

QString unsupported(const Element& e)
{
    return QStringLiteral("ORA-03001: unimplemented feature: date format element %1").arg(e.text);
}

const char* const kRomanMonths[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// 1ST, 2ND, 3RD, 4TH..., 11TH to 13TH.
QString ordinalSuffix(int n)
{
    const int lastTwo = std::abs(n) % 100;
    if (lastTwo >= 11 && lastTwo <= 13)
        return QStringLiteral("TH");
    switch (std::abs(n) % 10) {
    case 1:
        return QStringLiteral("ST");
    case 2:
        return QStringLiteral("ND");
    case 3:
        return QStringLiteral("RD");
    default:
        return QStringLiteral("TH");
    }
}

// The century: 2000 is in the 20th, 2001 in the 21st; 1 BC (year -1) in the -1st.
int centuryOf(int year)
{
    return year > 0 ? (year - 1) / 100 + 1 : -((-year - 1) / 100 + 1);
}

// S: a minus sign before a year BC, a blank before one AD (none under FM).
QString signOf(int year, bool fill)
{
    return year < 0 ? QStringLiteral("-") : fill ? QStringLiteral(" ") : QString();
}

} // namespace

void keepLocalTimeZoneLoaded()
{
#if defined(__GLIBC__)
    // glibc re-reads the default zone file (a stat per call) only while TZ is unset; naming the
    // same file keeps the zone and lets it keep what it read. An empty TZ means UTC: left alone.
    static const bool pinned = [] {
        const char* const defaultZone = "/etc/localtime";
        if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QString::fromLatin1(defaultZone)))
            return false;
        qputenv("TZ", QByteArray(":") + defaultZone);
        tzset();
        return true;
    }();
    (void)pinned;
#endif
}

bool isDateMask(const QString& oracleMask)
{
    std::vector<Element> els;
    if (!parseMask(oracleMask, els))
        return false;
    for (const Element& e : els)
        if (e.kind != El::Text && e.kind != El::Punct && e.kind != El::FM && e.kind != El::FX && e.kind != El::TH)
            return true;
    return false;
}

QString formatDate(const QDateTime& dt, const QString& oracleMask)
{
    return formatDate(dt, oracleMask, americanLanguage());
}

QString formatDate(const QDateTime& dt, const QString& oracleMask, const DateLanguage& language)
{
    std::vector<Element> els;
    if (!dt.isValid() || !parseMask(oracleMask, els))
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    int isoYear = 0;
    const int isoWeek = d.weekNumber(&isoYear);
    bool fill = true;
    int lastNumber = 0;   // what TH makes an ordinal of
    QString out;
    auto numeric = [&](int value, int width) {
        lastNumber = value;
        out += number(value, width, fill);
    };
    for (const Element& e : els) {
        switch (e.kind) {
        case El::Text:
        case El::Punct:
            out += e.text;
            break;
        case El::FM:
            fill = !fill;
            break;
        case El::FX:
            break;
        case El::Unsupported:
            throw DbError(unsupported(e));
        case El::TH:
            out += applyCase(ordinalSuffix(lastNumber), e.letterCase);
            break;
        case El::YYYY:
        case El::RRRR:
            numeric(d.year(), 4);
            break;
        case El::SYYYY:
            out += signOf(d.year(), fill);
            numeric(std::abs(d.year()), 4);
            break;
        case El::YCOMMA:
            lastNumber = d.year();
            out += number(d.year() / 1000, 1, fill) + QLatin1Char(',') + number(d.year() % 1000, 3, true);
            break;
        case El::IYYY:
            numeric(isoYear, 4);
            break;
        case El::IYY:
            numeric(isoYear % 1000, 3);
            break;
        case El::IY:
            numeric(isoYear % 100, 2);
            break;
        case El::I:
            numeric(isoYear % 10, 1);
            break;
        case El::IW:
            numeric(isoWeek, 2);
            break;
        case El::WW:
            // Weeks of seven days from 1 January.
            numeric((d.dayOfYear() - 1) / 7 + 1, 2);
            break;
        case El::W:
            numeric((d.day() - 1) / 7 + 1, 1);
            break;
        case El::J:
            numeric(int(d.toJulianDay()), 7);
            break;
        case El::CC:
            numeric(std::abs(centuryOf(d.year())), 2);
            break;
        case El::SCC:
            out += signOf(d.year(), fill);
            numeric(std::abs(centuryOf(d.year())), 2);
            break;
        case El::AD:
        case El::BC: {
            const bool dots = e.text.contains(QLatin1Char('.'));
            out += applyCase(QString::fromLatin1(d.year() > 0 ? (dots ? "A.D." : "AD") : (dots ? "B.C." : "BC")),
                             e.letterCase);
            break;
        }
        case El::RM:
            out += applyCase(fill ? QString::fromLatin1(kRomanMonths[d.month() - 1]).leftJustified(4)
                                  : QString::fromLatin1(kRomanMonths[d.month() - 1]),
                             e.letterCase == Case::Lower ? Case::Lower : Case::Upper);
            break;
        case El::YYY:
            numeric(d.year() % 1000, 3);
            break;
        case El::YY:
        case El::RR:
            numeric(d.year() % 100, 2);
            break;
        case El::Y:
            numeric(d.year() % 10, 1);
            break;
        case El::MM:
            numeric(d.month(), 2);
            break;
        case El::MONTH:
            out += name(language.months[size_t(d.month() - 1)], e.letterCase, fill, language.monthWidth);
            break;
        case El::MON:
            out += name(language.monthAbbreviations[size_t(d.month() - 1)], e.letterCase, false, 0);
            break;
        case El::DDD:
            numeric(d.dayOfYear(), 3);
            break;
        case El::DD:
            numeric(d.day(), 2);
            break;
        case El::D:
            numeric(d.dayOfWeek() % 7 + 1, 1);
            break;
        case El::DAY:
            out += name(language.days[size_t(d.dayOfWeek() % 7)], e.letterCase, fill, language.dayWidth);
            break;
        case El::DY:
            out += name(language.dayAbbreviations[size_t(d.dayOfWeek() % 7)], e.letterCase, false, 0);
            break;
        case El::HH24:
            numeric(t.hour(), 2);
            break;
        case El::HH12:
            numeric(hour12, 2);
            break;
        case El::MI:
            numeric(t.minute(), 2);
            break;
        case El::SS:
            numeric(t.second(), 2);
            break;
        case El::SSSSS:
            numeric(t.msecsSinceStartOfDay() / 1000, 5);
            break;
        case El::AM:
        case El::PM:
            if (e.text.contains(QLatin1Char('.')))
                out += applyCase(t.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), e.letterCase);
            else
                out += applyCase(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), e.letterCase);
            break;
        case El::Q:
            numeric((d.month() - 1) / 3 + 1, 1);
            break;
        }
    }
    return out;
}

QDateTime parseDate(const QString& text, const QString& oracleMask)
{
    return parseDate(text, oracleMask, nullptr);
}

QDateTime parseDate(const QString& text, const QString& oracleMask, QString* error)
{
    return parseDate(text, oracleMask, americanLanguage(), error);
}

namespace {

// Fields a text may leave out at its end (the reference's "String-to-Date Conversion Rules").
bool isTimeOrPunctuation(El kind)
{
    switch (kind) {
    case El::HH24:
    case El::HH12:
    case El::MI:
    case El::SS:
    case El::SSSSS:
    case El::AM:
    case El::PM:
    case El::Punct:
    case El::FM:
    case El::FX:
        return true;
    default:
        return false;
    }
}

bool isNumericElement(El kind)
{
    switch (kind) {
    case El::YYYY: case El::SYYYY: case El::YYY: case El::YY: case El::Y: case El::RRRR: case El::RR:
    case El::MM: case El::DDD: case El::DD: case El::D: case El::J: case El::HH24: case El::HH12:
    case El::MI: case El::SS: case El::SSSSS: case El::Q:
        return true;
    default:
        return false;
    }
}

} // namespace

QDateTime parseDate(const QString& text, const QString& oracleMask, const DateLanguage& language, QString* error)
{
    auto failWith = [error](const QString& message) {
        if (error)
            *error = message;
        return QDateTime();
    };
    auto fail = [&](const char* message) { return failWith(oraError(message)); };
    std::vector<Element> els;
    if (!parseMask(oracleMask, els))
        return fail("ORA-01821: date format not recognized");

    const QDate today = QDate::currentDate();
    int year = today.year();
    int month = today.month();
    int day = 1;
    int dayOfYear = 0;     // DDD, when given
    qint64 julian = -1;    // J, when given
    bool beforeChrist = false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int pm = -1;          // -1: no meridian given
    bool hour12 = false;
    bool exact = false;   // FX: punctuation and digits exactly as the mask has them
    bool fill = true;     // FM turns the widths FX asks for off and on
    bool lastFull = false; // the last element was a number with every digit of its width
    int pos = 0;
    const int n = int(text.size());

    auto skipSpaces = [&] {
        while (!exact && pos < n && text.at(pos).isSpace())
            ++pos;
    };
    // Reads 1 to `maxDigits` digits; -1 at the end of the text, -2 before a non-digit.
    auto readNumber = [&](int maxDigits, int* digits = nullptr) {
        skipSpaces();
        if (pos >= n)
            return -1;
        int value = 0;
        int count = 0;
        while (pos < n && count < maxDigits && text.at(pos).isDigit()) {
            value = value * 10 + text.at(pos).digitValue();
            ++pos;
            ++count;
        }
        if (digits)
            *digits = count;
        lastFull = count == maxDigits;
        return count == 0 ? -2 : value;
    };
    // The index of the name at the read position, full names tried before abbreviations.
    auto readName = [&](const auto& names, const auto& abbreviations) {
        skipSpaces();
        for (const auto* list : {&names, &abbreviations}) {
            for (size_t i = 0; i < list->size(); ++i) {
                const QString& word = (*list)[i];
                if (text.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
                    pos += int(word.size());
                    return int(i);
                }
            }
        }
        return -1;
    };
    // One of `words` at the read position (case aside): its index, or -1.
    auto readWord = [&](std::initializer_list<const char*> words) {
        skipSpaces();
        int index = 0;
        for (const char* w : words) {
            const QLatin1String word(w);
            if (text.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
                pos += int(word.size());
                return index;
            }
            ++index;
        }
        return -1;
    };
    auto numberError = [&](int value) {
        return fail(value == -1 ? "ORA-01840: input value not long enough for date format"
                                : "ORA-01858: a non-numeric character was found where a numeric was expected");
    };

    for (size_t k = 0; k < els.size(); ++k) {
        const Element& e = els[k];
        // Time fields at the end of the mask may be left out of the text.
        const int beforeSpaces = pos;
        skipSpaces();
        const bool spaced = pos > beforeSpaces;
        if (pos >= n && std::all_of(els.begin() + qsizetype(k), els.end(),
                                    [](const Element& x) { return isTimeOrPunctuation(x.kind); }))
            break;
        const bool wasFull = lastFull;
        lastFull = false;
        int value = 0;
        int digits = 0;
        // A width FX holds the text to; FM lets a number be shorter again.
        auto widthKept = [&](int width) { return !exact || !fill || digits == width; };
        switch (e.kind) {
        case El::FM:
            fill = !fill;
            lastFull = wasFull;
            break;
        case El::FX:
            exact = true;
            lastFull = wasFull;
            break;
        case El::Unsupported:
            return failWith(unsupported(e));
        case El::TH:
            // The ordinal's letters say nothing a number did not.
            if (readWord({"ST", "ND", "RD", "TH"}) < 0)
                return fail("ORA-01861: literal does not match format string");
            break;
        case El::Punct: {
            if (e.text.at(0).isSpace() && !exact) {
                skipSpaces();
                lastFull = wasFull;
                break;
            }
            if (exact) {
                if (pos >= n || text.at(pos) != e.text.at(0))
                    return fail("ORA-01861: literal does not match format string");
                ++pos;
                break;
            }
            // Any character that is no letter or digit stands for the mask's punctuation, and it
            // may be left out after a number given with every digit.
            bool separated = spaced;
            if (pos < n && isPunct(text.at(pos))) {
                ++pos;
                separated = true;
            }
            if (separated)
                break;
            if (pos >= n)
                return fail("ORA-01840: input value not long enough for date format");
            if (!wasFull || !text.at(pos).isDigit())
                return fail("ORA-01861: literal does not match format string");
            break;
        }
        case El::Text:
            if (text.mid(pos, e.text.size()).compare(e.text, Qt::CaseInsensitive) != 0)
                return fail("ORA-01861: literal does not match format string");
            pos += int(e.text.size());
            break;
        case El::SYYYY:
        case El::YYYY:
        case El::RRRR:
        case El::YYY:
        case El::YY:
        case El::RR:
        case El::Y: {
            bool negative = false;
            if (e.kind == El::SYYYY && pos < n && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+'))) {
                negative = text.at(pos) == QLatin1Char('-');
                ++pos;
            }
            const int width = e.kind == El::Y ? 1 : e.kind == El::YYY ? 3 : e.kind == El::YY || e.kind == El::RR ? 2 : 4;
            // YY and RR take a four-digit year where the mask puts no digits after them.
            const bool nextNumeric = k + 1 < els.size() && isNumericElement(els[k + 1].kind);
            const bool twoOrFour = (e.kind == El::YY || e.kind == El::RR) && !nextNumeric;
            value = readNumber(twoOrFour ? 4 : width, &digits);
            if (value < 0)
                return numberError(value);
            lastFull = digits >= width;
            if (!widthKept(width))
                return fail("ORA-01862: the numeric value does not match the length of the format item");
            if ((e.kind == El::RR || e.kind == El::RRRR) && digits <= 2) {
                // Years 00-49 and 50-99 fall in the century nearest to the current year.
                const int century = today.year() / 100 * 100;
                const int current = today.year() % 100;
                year = century + value;
                if (current < 50 && value >= 50)
                    year -= 100;
                else if (current >= 50 && value < 50)
                    year += 100;
            } else if ((e.kind == El::YY && digits <= 2) || e.kind == El::YYY || e.kind == El::Y) {
                const int mod = e.kind == El::Y ? 10 : e.kind == El::YY ? 100 : 1000;
                year = today.year() / mod * mod + value;
            } else {
                year = negative ? -value : value;
            }
            if (year == 0)
                return fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
            break;
        }
        case El::YCOMMA: {
            const int thousands = readNumber(1, &digits);
            if (thousands < 0)
                return numberError(thousands);
            if (pos < n && text.at(pos) == QLatin1Char(','))
                ++pos;
            const int rest = readNumber(3, &digits);
            if (rest < 0)
                return numberError(rest);
            year = thousands * 1000 + rest;
            if (year == 0)
                return fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
            break;
        }
        case El::AD:
        case El::BC: {
            const int era = readWord({"A.D.", "B.C.", "AD", "BC"});
            if (era < 0)
                return fail("ORA-01856: BC/B.C. or AD/A.D. required");
            beforeChrist = era % 2 == 1;
            break;
        }
        case El::MM:
            value = readNumber(2, &digits);
            if (value == -2) {
                // Oracle tries MON and MONTH where MM finds no number.
                const int m = readName(language.months, language.monthAbbreviations);
                if (m < 0)
                    return fail("ORA-01843: not a valid month");
                month = m + 1;
                break;
            }
            if (value < 0)
                return numberError(value);
            if (!widthKept(2))
                return fail("ORA-01862: the numeric value does not match the length of the format item");
            month = value;
            if (month < 1 || month > 12)
                return fail("ORA-01843: not a valid month");
            break;
        case El::RM: {
            // Longest first: VIII before VII, VI and V.
            const int at = readWord({"VIII", "XII", "VII", "III", "XI", "IX", "IV", "VI", "II", "X", "V", "I"});
            static const int months[] = {8, 12, 7, 3, 11, 9, 4, 6, 2, 10, 5, 1};
            if (at < 0)
                return fail("ORA-01843: not a valid month");
            month = months[at];
            break;
        }
        case El::MON:
        case El::MONTH: {
            // Oracle takes either spelling for either element.
            const int m = readName(language.months, language.monthAbbreviations);
            if (m < 0)
                return fail("ORA-01843: not a valid month");
            month = m + 1;
            break;
        }
        case El::DD:
            value = readNumber(2, &digits);
            if (value < 0)
                return numberError(value);
            if (!widthKept(2))
                return fail("ORA-01862: the numeric value does not match the length of the format item");
            day = value;
            if (day < 1 || day > 31)
                return fail("ORA-01847: day of month must be between 1 and last day of month");
            break;
        case El::DDD:
            value = readNumber(3, &digits);
            if (value < 0)
                return numberError(value);
            if (value < 1 || value > 366)
                return fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
            dayOfYear = value;
            break;
        case El::J:
            value = readNumber(7, &digits);
            if (value < 0)
                return numberError(value);
            if (value < 1 || value > 5373484)
                return fail("ORA-01854: julian date must be between 1 and 5373484");
            julian = value;
            break;
        case El::D:
        case El::Q:
            // Weekday and quarter add nothing to a full date.
            if (readNumber(1) < 0)
                return fail("ORA-01858: a non-numeric character was found where a numeric was expected");
            break;
        case El::IYYY:
        case El::IYY:
        case El::IY:
        case El::I:
        case El::IW:
        case El::WW:
        case El::W:
        case El::CC:
        case El::SCC:
            return fail("ORA-01820: format code cannot appear in date input format");
        case El::DAY:
        case El::DY:
            if (readName(language.days, language.dayAbbreviations) < 0)
                return fail("ORA-01846: not a valid day of the week");
            break;
        case El::HH24:
        case El::HH12:
            value = readNumber(2, &digits);
            if (value < 0)
                return numberError(value);
            hour12 = e.kind == El::HH12;
            if (hour12 && (value < 1 || value > 12))
                return fail("ORA-01849: hour must be between 1 and 12");
            if (!hour12 && value > 23)
                return fail("ORA-01850: hour must be between 0 and 23");
            hour = value;
            break;
        case El::MI:
            value = readNumber(2, &digits);
            if (value < 0 || value > 59)
                return fail(value == -1 ? "ORA-01840: input value not long enough for date format"
                                        : "ORA-01851: minutes must be between 0 and 59");
            minute = value;
            break;
        case El::SS:
            value = readNumber(2, &digits);
            if (value < 0 || value > 59)
                return fail(value == -1 ? "ORA-01840: input value not long enough for date format"
                                        : "ORA-01852: seconds must be between 0 and 59");
            second = value;
            break;
        case El::SSSSS:
            value = readNumber(5, &digits);
            if (value < 0 || value > 86399)
                return fail("ORA-01853: seconds in day must be between 0 and 86399");
            hour = value / 3600;
            minute = value / 60 % 60;
            second = value % 60;
            break;
        case El::AM:
        case El::PM: {
            const int meridian = readWord({"A.M.", "P.M.", "AM", "PM"});
            if (meridian < 0)
                return fail("ORA-01855: AM/A.M. or PM/P.M. required");
            pm = meridian % 2 == 1;
            break;
        }
        }
    }
    skipSpaces();
    if (pos < n)
        return fail("ORA-01830: date format picture ends before converting entire input string");
    if (hour12 && pm >= 0)
        hour = hour % 12 + (pm ? 12 : 0);
    const QTime time(hour, minute, second);
    if (julian > 0)
        return civilDateTime(QDate::fromJulianDay(julian), time);
    if (beforeChrist && year > 0)
        year = -year;
    if (dayOfYear > 0) {
        const QDate first(year, 1, 1);
        if (!first.isValid() || dayOfYear > first.daysInYear())
            return fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        return civilDateTime(first.addDays(dayOfYear - 1), time);
    }
    // A day of 1 to 31 that the month lacks (31/02) is another error than a day no month has.
    const QDate date(year, month, 1);
    if (!date.isValid())
        return fail("ORA-01847: day of month must be between 1 and last day of month");
    if (day > date.daysInMonth())
        return fail("ORA-01839: date not valid for month specified");
    return civilDateTime(QDate(year, month, day), time);
}

} // namespace db::sqlite
