#include "LocalDates.h"
#include "sqlite/OracleDate.h"
#include <cmath>
#include <cstring>

namespace db {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
// Far beyond QDate's range, near enough for the day number to be exact.
constexpr double kDayLimit = 1e12;
// Proving a day's offset constant costs a few values built by Qt: worth it from this many times.
constexpr int kTimesBeforeProof = 8;

// Qt 6 keeps a local date-time of our era in one word: a status byte (validity, time spec,
// daylight-saving flag; bit 0 tells this short form) under the wall clock's milliseconds since
// 1970. Two times of one day with the same offset differ in that word by their milliseconds
// only. offsetOver() checks this for every day before its midnight is moved, so that another
// form (32-bit builds, a later Qt) only loses the shortcut.
constexpr int kMillisShift = 8;
constexpr quint64 kShortForm = 1;

quint64 wordOf(const QDateTime& dt)
{
    quint64 word = 0;
    std::memcpy(&word, &dt, sizeof word);
    return word;
}

QDateTime fromWord(quint64 word)
{
    QDateTime dt;
    std::memcpy(static_cast<void*>(&dt), &word, sizeof word);
    return dt;
}

} // namespace

QDateTime LocalDates::fromDayCount(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > kDayLimit)
        return {};
    // The split of sqlite::fromDayCount: a fraction that rounds to a whole day is the next midnight.
    const double whole = std::floor(days);
    qint64 number = qint64(whole);
    // std::llround of a non-negative value, without the call into the maths library.
    const double fraction = (days - whole) * double(kSecondsPerDay);
    qint64 seconds = qint64(fraction);
    if (fraction - double(seconds) >= 0.5)
        ++seconds;
    if (seconds >= kSecondsPerDay) {
        ++number;
        seconds = 0;
    }
    Day& d = day(number);
    if (seconds == 0)
        return midnight(d);
    const int millis = int(seconds * 1000);
    if (d.offset == Offset::Constant)
        return fromWord(wordOf(d.midnight) + (quint64(millis) << kMillisShift));
    const QDateTime dt(d.date, QTime::fromMSecsSinceStartOfDay(millis));
    // The proof comes after: where an hour repeats, which of its two times Qt picks depends on
    // the C library's last conversion, and the value must be the one Qt alone would give.
    if (d.offset == Offset::Unknown && ++d.timesBuilt > kTimesBeforeProof)
        d.offset = offsetOver(d);
    return dt;
}

LocalDates::Day& LocalDates::day(qint64 number)
{
    if (!days_)
        days_ = std::make_unique<std::array<Day, 256>>();
    Day& d = (*days_)[size_t(number) % days_->size()];
    if (d.number != number) {
        d = Day();
        d.number = number;
        d.date = QDate(1970, 1, 1).addDays(number);
    }
    return d;
}

const QDateTime& LocalDates::midnight(Day& d)
{
    if (d.midnight.isNull())
        d.midnight = sqlite::fromDayCount(double(d.number));
    return d.midnight;
}

LocalDates::Offset LocalDates::offsetOver(Day& d)
{
    if constexpr (sizeof(QDateTime) != sizeof(quint64)) {
        return Offset::Changing;
    } else {
        // Midnight and the next midnight as Qt builds them: one day apart on the wall clock and
        // in UTC, with the same flag. No zone changes its offset twice in a day, so no time of
        // the day is missing or repeated.
        const QDateTime& first = midnight(d);
        const QDateTime next(d.date.addDays(1), QTime(0, 0));
        const quint64 begin = wordOf(first);
        const bool constant = (begin & kShortForm)
            && wordOf(next) == begin + (quint64(kSecondsPerDay * 1000) << kMillisShift)
            && first.secsTo(next) == kSecondsPerDay;
        return constant ? Offset::Constant : Offset::Changing;
    }
}

} // namespace db
