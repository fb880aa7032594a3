#pragma once
#include <QDateTime>

namespace module {

// True when the server's and the workstation's clocks differ by more than three hours;
// exactly three hours is still accepted.
inline bool clocksDisagree(const QDateTime& server, const QDateTime& local)
{
    constexpr qint64 limit = 3LL * 3600 * 1000;
    const qint64 diff = local.msecsTo(server);
    return diff > limit || diff < -limit;
}

} // namespace module
