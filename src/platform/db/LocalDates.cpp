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
// only. hasConstantOffset() checks this for every day before moving a midnight, so that another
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
    qint64 seconds = std::llround((days - whole) * double(kSecondsPerDay));
    if (seconds >= kSecondsPerDay) {
        ++number;
        seconds = 0;
    }
    Day& d = day(number);
    if (seconds == 0)
        return midnight(d);
    if (hasConstantOffset(d))
        return fromWord(wordOf(d.midnight) + (quint64(seconds * 1000) << kMillisShift));
    return QDateTime(d.date, QTime::fromMSecsSinceStartOfDay(int(seconds * 1000)));
}

LocalDates::Day& LocalDates::day(qint64 number)
{
    Day& d = days_[size_t(number) % days_.size()];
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

bool LocalDates::hasConstantOffset(Day& d)
{
    if (d.offset == Offset::Unknown && ++d.timesBuilt > kTimesBeforeProof) {
        d.offset = Offset::Changing;
        if constexpr (sizeof(QDateTime) == sizeof(quint64)) {
            // The day's two ends as Qt builds them: the same offset and flag at both, and no
            // change between (no zone changes its offset twice in a day).
            const QDateTime& first = midnight(d);
            const QDateTime last(d.date, QTime(23, 59, 59));
            const qint64 span = kSecondsPerDay - 1;
            const quint64 begin = wordOf(first);
            if ((begin & kShortForm) && wordOf(last) == begin + (quint64(span * 1000) << kMillisShift)
                && first.secsTo(last) == span)
                d.offset = Offset::Constant;
        }
    }
    return d.offset == Offset::Constant;
}

} // namespace db
