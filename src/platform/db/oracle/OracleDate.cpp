#include "OracleDate.h"
#include "DateNames.h"
#include "platform/db/CivilTime.h"
#include <QFile>
#include <cmath>
#include <ctime>
#include <vector>

namespace db::sqlite {

namespace {

const QDate kEpoch(1970, 1, 1);
constexpr double kSecondsPerDay = 86400.0;

enum class El { Text, Punct, FM, YYYY, YYY, YY, Y, RRRR, RR, MM, MONTH, MON, DDD, DD, D, DAY, DY,
                HH24, HH12, MI, SSSSS, SS, AM, PM, Q };

enum class Case { Upper, Capital, Lower };

struct Element {
    El kind;
    QString text;          // Text and Punct
    Case letterCase = Case::Upper;
};

struct Keyword {
    const char* name;
    El kind;
};

// Longest first, so that MONTH wins over MON and MM, DDD over DD, HH24 over HH.
const Keyword kKeywords[] = {
    {"SSSSS", El::SSSSS}, {"MONTH", El::MONTH}, {"YYYY", El::YYYY}, {"RRRR", El::RRRR}, {"HH24", El::HH24},
    {"HH12", El::HH12},   {"A.M.", El::AM},     {"P.M.", El::PM},   {"YYY", El::YYY},   {"MON", El::MON},
    {"DDD", El::DDD},     {"DAY", El::DAY},     {"YY", El::YY},     {"RR", El::RR},     {"MM", El::MM},
    {"DD", El::DD},       {"DY", El::DY},       {"HH", El::HH12},   {"MI", El::MI},     {"SS", El::SS},
    {"AM", El::AM},       {"PM", El::PM},       {"FM", El::FM},     {"Y", El::Y},       {"D", El::D},
    {"Q", El::Q},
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
                out.push_back({k.kind, {}, caseOf(mask, i, int(name.size()))});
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
        if (e.kind != El::Text && e.kind != El::Punct && e.kind != El::FM)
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
    bool fill = true;
    QString out;
    for (const Element& e : els) {
        switch (e.kind) {
        case El::Text:
        case El::Punct:
            out += e.text;
            break;
        case El::FM:
            fill = !fill;
            break;
        case El::YYYY:
        case El::RRRR:
            out += number(d.year(), 4, fill);
            break;
        case El::YYY:
            out += number(d.year() % 1000, 3, fill);
            break;
        case El::YY:
        case El::RR:
            out += number(d.year() % 100, 2, fill);
            break;
        case El::Y:
            out += number(d.year() % 10, 1, fill);
            break;
        case El::MM:
            out += number(d.month(), 2, fill);
            break;
        case El::MONTH:
            out += name(language.months[size_t(d.month() - 1)], e.letterCase, fill, language.monthWidth);
            break;
        case El::MON:
            out += name(language.monthAbbreviations[size_t(d.month() - 1)], e.letterCase, false, 0);
            break;
        case El::DDD:
            out += number(d.dayOfYear(), 3, fill);
            break;
        case El::DD:
            out += number(d.day(), 2, fill);
            break;
        case El::D:
            out += QString::number(d.dayOfWeek() % 7 + 1);
            break;
        case El::DAY:
            out += name(language.days[size_t(d.dayOfWeek() % 7)], e.letterCase, fill, language.dayWidth);
            break;
        case El::DY:
            out += name(language.dayAbbreviations[size_t(d.dayOfWeek() % 7)], e.letterCase, false, 0);
            break;
        case El::HH24:
            out += number(t.hour(), 2, fill);
            break;
        case El::HH12:
            out += number(hour12, 2, fill);
            break;
        case El::MI:
            out += number(t.minute(), 2, fill);
            break;
        case El::SS:
            out += number(t.second(), 2, fill);
            break;
        case El::SSSSS:
            out += number(t.msecsSinceStartOfDay() / 1000, 5, fill);
            break;
        case El::AM:
        case El::PM:
            out += applyCase(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), e.letterCase);
            break;
        case El::Q:
            out += QString::number((d.month() - 1) / 3 + 1);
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

QDateTime parseDate(const QString& text, const QString& oracleMask, const DateLanguage& language, QString* error)
{
    auto fail = [error](const char* message) {
        if (error)
            *error = oraError(message);
        return QDateTime();
    };
    std::vector<Element> els;
    if (!parseMask(oracleMask, els))
        return fail("ORA-01821: date format not recognized");

    const QDate today = QDate::currentDate();
    int year = today.year();
    int month = today.month();
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int pm = -1;          // -1: no meridian given
    bool hour12 = false;
    int pos = 0;
    const int n = int(text.size());

    auto skipSpaces = [&] {
        while (pos < n && text.at(pos).isSpace())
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

    for (const Element& e : els) {
        int value = 0;
        int digits = 0;
        switch (e.kind) {
        case El::FM:
            break;
        case El::Punct:
            if (e.text.at(0).isSpace()) {
                skipSpaces();
                break;
            }
            skipSpaces();
            if (pos >= n)
                return fail("ORA-01840: input value not long enough for date format");
            if (!isPunct(text.at(pos)))
                return fail("ORA-01861: literal does not match format string");
            ++pos;
            break;
        case El::Text:
            if (text.mid(pos, e.text.size()).compare(e.text, Qt::CaseInsensitive) != 0)
                return fail("ORA-01861: literal does not match format string");
            pos += int(e.text.size());
            break;
        case El::YYYY:
        case El::RRRR:
        case El::YYY:
        case El::YY:
        case El::RR:
        case El::Y: {
            const int width = e.kind == El::Y ? 1 : e.kind == El::YYY ? 3 : 4;
            value = readNumber(e.kind == El::YY ? 2 : width, &digits);
            if (value < 0)
                return fail(value == -1 ? "ORA-01840: input value not long enough for date format"
                                        : "ORA-01858: a non-numeric character was found where a numeric was expected");
            if ((e.kind == El::RR || e.kind == El::RRRR) && digits <= 2) {
                // Years 00-49 and 50-99 fall in the century nearest to the current year.
                const int century = today.year() / 100 * 100;
                const int current = today.year() % 100;
                year = century + value;
                if (current < 50 && value >= 50)
                    year -= 100;
                else if (current >= 50 && value < 50)
                    year += 100;
            } else if (e.kind == El::YY || e.kind == El::YYY || e.kind == El::Y) {
                const int mod = e.kind == El::Y ? 10 : e.kind == El::YY ? 100 : 1000;
                year = today.year() / mod * mod + value;
            } else {
                year = value;
            }
            if (year == 0)
                return fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
            break;
        }
        case El::MM:
            value = readNumber(2);
            if (value < 0)
                return fail(value == -1 ? "ORA-01840: input value not long enough for date format"
                                        : "ORA-01858: a non-numeric character was found where a numeric was expected");
            month = value;
            if (month < 1 || month > 12)
                return fail("ORA-01843: not a valid month");
            break;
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
            value = readNumber(2);
            if (value < 0)
                return fail(value == -1 ? "ORA-01840: input value not long enough for date format"
                                        : "ORA-01858: a non-numeric character was found where a numeric was expected");
            day = value;
            if (day < 1 || day > 31)
                return fail("ORA-01847: day of month must be between 1 and last day of month");
            break;
        case El::DDD:
        case El::D:
        case El::Q:
            // Day of year, weekday and quarter add nothing to a full date.
            if (readNumber(e.kind == El::DDD ? 3 : 1) < 0)
                return fail("ORA-01858: a non-numeric character was found where a numeric was expected");
            break;
        case El::DAY:
        case El::DY:
            if (readName(language.days, language.dayAbbreviations) < 0)
                return fail("ORA-01846: not a valid day of the week");
            break;
        case El::HH24:
        case El::HH12:
            value = readNumber(2);
            if (value < 0)
                return fail(value == -1 ? "ORA-01840: input value not long enough for date format"
                                        : "ORA-01858: a non-numeric character was found where a numeric was expected");
            hour12 = e.kind == El::HH12;
            if (hour12 && (value < 1 || value > 12))
                return fail("ORA-01849: hour must be between 1 and 12");
            if (!hour12 && value > 23)
                return fail("ORA-01850: hour must be between 0 and 23");
            hour = value;
            break;
        case El::MI:
            value = readNumber(2);
            if (value < 0 || value > 59)
                return fail(value == -1 ? "ORA-01840: input value not long enough for date format"
                                        : "ORA-01851: minutes must be between 0 and 59");
            minute = value;
            break;
        case El::SS:
            value = readNumber(2);
            if (value < 0 || value > 59)
                return fail(value == -1 ? "ORA-01840: input value not long enough for date format"
                                        : "ORA-01852: seconds must be between 0 and 59");
            second = value;
            break;
        case El::SSSSS:
            value = readNumber(5);
            if (value < 0 || value > 86399)
                return fail("ORA-01853: seconds in day must be between 0 and 86399");
            hour = value / 3600;
            minute = value / 60 % 60;
            second = value % 60;
            break;
        case El::AM:
        case El::PM: {
            skipSpaces();
            const QString rest = text.mid(pos, 4).toUpper();
            if (rest.startsWith(QLatin1String("A.M.")) || rest.startsWith(QLatin1String("P.M."))) {
                pm = rest.at(0) == QLatin1Char('P');
                pos += 4;
            } else if (rest.startsWith(QLatin1String("AM")) || rest.startsWith(QLatin1String("PM"))) {
                pm = rest.at(0) == QLatin1Char('P');
                pos += 2;
            } else {
                return fail("ORA-01855: AM/A.M. or PM/P.M. required");
            }
            break;
        }
        }
    }
    skipSpaces();
    if (pos < n)
        return fail("ORA-01830: date format picture ends before converting entire input string");
    if (hour12 && pm >= 0)
        hour = hour % 12 + (pm ? 12 : 0);
    // A day of 1 to 31 that the month lacks (31/02) is another error than a day no month has.
    const QDate date(year, month, 1);
    if (!date.isValid())
        return fail("ORA-01847: day of month must be between 1 and last day of month");
    if (day > date.daysInMonth())
        return fail("ORA-01839: date not valid for month specified");
    return civilDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace db::sqlite
