#pragma once
#include <QDate>
#include <QDateTime>
#include <array>
#include <limits>
#include <memory>

namespace db {

// Local date-times from the engine's day counts (whole part local midnight, the rest rounded to
// whole seconds; see sqlite/OracleDate.h), for reading fetched rows. Qt builds a local QDateTime
// by asking the C library for the zone's offset, which costs about as much as fetching the row.
// Here a day seen before gives its midnight as a copy, and, once it has shown itself free of any
// change of offset, any time of it as its midnight moved by the time; other values Qt builds.
// What is kept holds while the local zone stays the same (see keepLocalTimeZoneLoaded).
class LocalDates {
public:
    QDateTime fromDayCount(double days);

private:
    enum class Offset : quint8 { Unknown, Constant, Changing };
    struct Day {
        qint64 number = std::numeric_limits<qint64>::min();
        QDate date;
        QDateTime midnight;   // built on first need
        int timesBuilt = 0;   // times of the day Qt built while its offset was unknown
        Offset offset = Offset::Unknown;
    };

    Day& day(qint64 number);
    const QDateTime& midnight(Day& d);
    Offset offsetOver(Day& d);

    // By the day number's low bits; made on the first date read.
    std::unique_ptr<std::array<Day, 256>> days_;
};

} // namespace db
