/*
 * Reads the supplied clock in whole seconds and shifts the local time by a signed offset.
 * ShiftClockTime depends on SignedOffsetSeconds staying within 86399 seconds: one day's correction
 * is then enough.
 */
#include "player/model/clock/clock_time.h"

#include <algorithm>
#include <chrono>

namespace kav::model {

QDateTime LocalNow(const kav::win::Clock& clock) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now().time_since_epoch()).count();
    // The double remainder also rounds down before 1970: -1 ms has the remainder 999 and becomes
    // -1000.
    QDateTime local = QDateTime::fromMSecsSinceEpoch(ms - ((ms % 1000) + 1000) % 1000);
    return local;
}

int64_t SignedOffsetSeconds(const ClockOffset& offset) {
    constexpr int64_t kDayLess1 = 86399;
    int64_t seconds =
        static_cast<int64_t>(offset.hourOffset) * 3600 + static_cast<int64_t>(offset.minuteOffset) * 60;
    seconds = std::clamp<int64_t>(seconds, -kDayLess1, kDayLess1);
    return offset.offsetMode == 1 ? -seconds : seconds;
}

ClockMoment ShiftClockTime(const QDateTime& local, const ClockOffset& offset) {
    const QTime time = local.time();
    QDate date = local.date();
    // For example, 23:30 plus one hour is 88200, which becomes 1800: 00:30 on the next day.
    int64_t t = time.hour() * 3600 + time.minute() * 60 + time.second() + SignedOffsetSeconds(offset);
    if (t < 0) {
        t += 86400;
        date = date.addDays(-1);
    } else if (t >= 86400) {
        t -= 86400;
        date = date.addDays(1);
    }
    return {date, static_cast<int>(t / 3600), static_cast<int>(t % 3600 / 60), static_cast<int>(t % 60)};
}

}  // namespace kav::model
